/*
 * Copies local bone transforms between a live hand and six stored lists, and loads those lists
 * from JSON. Records and bones are matched by index alone, so both hands must list their bones in
 * the same order. Loading fills a copy of each list and commits it only when all its entries pass,
 * so one list can fail while the others load.
 */
#include "characters/FingerPoseDataSO.h"

#include <string>

#include "platform/core/Log.h"

REGISTER_DATA_ASSET(FingerPoseDataSO);

namespace {
using Bones = std::vector<Ref<Transform>>;
using Records = std::vector<FingerPoseDataSO::FingerTransform>;

void Store(const Bones& bones, Records& records) {
    records.clear();
    for (const Ref<Transform>& b : bones) {
        const Transform* t = b.Get();
        // A missing bone still gets a record, at zero with no rotation, so that the records after
        // it keep the index of their bones.
        records.push_back(t ? FingerPoseDataSO::FingerTransform{t->localPosition(), t->localRotation()}
                            : FingerPoseDataSO::FingerTransform{{}, Quaternion::identity()});
    }
}

void Restore(const Records& records, const Bones& bones) {
    // A pose with more or fewer bones than stored takes what both have.
    for (size_t i = 0; i < records.size() && i < bones.size(); ++i)
        if (Transform* t = bones[i].Get()) {
            t->SetLocalPosition(records[i].Position);
            t->SetLocalRotation(records[i].Rotation);
        }
}

bool ReadRecords(const Json& json, const char* name, Records& out) {
    // An absent list counts as success and leaves out as the caller filled it.
    if (!json.contains(name)) return true;
    const Json& list = json[name];
    if (!list.is_array()) return false;
    out.clear();
    for (const Json& e : list) {
        const Json* p = e.is_object() && e.contains("Position") ? &e["Position"] : nullptr;
        const Json* r = e.is_object() && e.contains("Rotation") ? &e["Rotation"] : nullptr;
        // The sizes are checked here because the numbers are read by fixed index below.
        if (!p || !r || !p->is_array() || p->size() != 3 || !r->is_array() || r->size() != 4) return false;
        for (const Json& n : *p)
            if (!n.is_number()) return false;
        for (const Json& n : *r)
            if (!n.is_number()) return false;
        // Scaled to unit length, as a rotation needs: [0, 0, 0, 2] is stored as [0, 0, 0, 1].
        out.push_back({{(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()},
                       Quaternion((*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>())
                           .normalized()});
    }
    return true;
}
}  // namespace

void FingerPoseDataSO::SetFromPose(const FingerPose& pose) {
    Store(pose.PalmBones, PalmBones);
    Store(pose.Thumb, Thumb);
    Store(pose.Index, Index);
    Store(pose.Middle, Middle);
    Store(pose.Ring, Ring);
    Store(pose.Pinky, Pinky);
}

void FingerPoseDataSO::SetToPose(FingerPose& pose) const {
    Restore(PalmBones, pose.PalmBones);
    Restore(Thumb, pose.Thumb);
    Restore(Index, pose.Index);
    Restore(Middle, pose.Middle);
    Restore(Ring, pose.Ring);
    Restore(Pinky, pose.Pinky);
}

void FingerPoseDataSO::Read(const Json& json) {
    // A malformed list leaves that finger's stored pose as it was, with a line saying which.
    struct Field {
        const char* name;
        Records* records;
    };
    for (Field f : {Field{"PalmBones", &PalmBones}, Field{"Thumb", &Thumb}, Field{"Index", &Index},
                    Field{"Middle", &Middle}, Field{"Ring", &Ring}, Field{"Pinky", &Pinky}}) {
        // Starts from the stored records, so a list the JSON does not name is written back
        // unchanged.
        Records read = *f.records;
        if (ReadRecords(json, f.name, read))
            *f.records = std::move(read);
        else
            Log::Error("Finger pose '" + path + "': " + f.name + " should be a list of {Position: [x, y, z], Rotation: [x, y, z, w]}");
    }
}
