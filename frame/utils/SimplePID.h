#pragma once
// A PID controller over one error value. Callers pass the frame time: a dt of 0 has no derivative.
class SimplePID {
public:
    float Kp = 1;
    float Ki = 0;
    float Kd = 0.2f;

    SimplePID() = default;
    SimplePID(float p, float i, float d) : Kp(p), Ki(i), Kd(d) {}

    float Update(float error, float dt) {
        P = error;
        I += error * dt;
        D = (error - lastError) / dt;
        lastError = error;
        return Kp * P + Ki * I + Kd * D;
    }

    float lastError = 0;
    float P = 0, I = 0, D = 0;
};
