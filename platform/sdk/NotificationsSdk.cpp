/*
 * Keeps channels and scheduled notifications in maps behind one mutex and writes a trace line for
 * each change that is accepted. A channel must be registered before SendNotification will hand out
 * an id; that id is then the key for update, cancel and status. No timer runs, because delivery is
 * worked out from the clock when a status is asked for.
 */
#include "platform/sdk/NotificationsSdk.h"

#include <fmt/format.h>

#include <map>
#include <mutex>

#include "platform/core/Log.h"

namespace {
struct Entry {
    NotificationsSdk::Notification notification;
    std::string channel;
};
struct State {
    std::mutex mutex;
    std::map<std::string, NotificationsSdk::Channel> channels;
    std::map<int, Entry> scheduled;
    int nextId = 1;
    bool available = true;
    std::vector<std::string> trace;
};
State& S() {
    static State s;
    return s;
}
// Zero-padded and cut to the minute, so trace lines do not vary with seconds.
std::string Stamp(Os::TimePoint t) {
    const Os::CalendarTime c = Os::Break(t);
    return fmt::format("{0:04}-{1:02}-{2:02} {3:02}:{4:02}", c.year, c.month, c.day, c.hour, c.minute);
}
}  // namespace

void NotificationsSdk::RegisterChannel(const Channel& channel) {
    std::lock_guard lock(S().mutex);
    S().channels[channel.Id] = channel;
    S().trace.push_back("RegisterChannel " + channel.Id);
}

int NotificationsSdk::SendNotification(const Notification& notification, const std::string& channel) {
    std::lock_guard lock(S().mutex);
    // Refused before an id is taken, so a failed send leaves no trace line and no gap in the ids.
    if (!S().channels.count(channel)) {
        Log::Warning("Notifications: no channel '" + channel + "'; nothing scheduled");
        return -1;
    }
    const int id = S().nextId++;
    S().scheduled[id] = {notification, channel};
    S().trace.push_back(fmt::format("Send {0} {1} {2}", id, notification.Title, Stamp(notification.FireTime)));
    return id;
}

void NotificationsSdk::UpdateScheduledNotification(int id, const Notification& notification, const std::string& channel) {
    std::lock_guard lock(S().mutex);
    // Replaces the whole entry, channel included, under the same id; nextId does not move.
    S().scheduled[id] = {notification, channel};
    S().trace.push_back(fmt::format("Update {0} {1} {2}", id, notification.Title, Stamp(notification.FireTime)));
}

void NotificationsSdk::CancelNotification(int id) {
    std::lock_guard lock(S().mutex);
    // An id that is not scheduled erases nothing but is still traced; afterwards its status reads
    // Unknown.
    S().scheduled.erase(id);
    S().trace.push_back(fmt::format("Cancel {0}", id));
}

NotificationsSdk::Status NotificationsSdk::CheckScheduledNotificationStatus(int id) {
    std::lock_guard lock(S().mutex);
    if (!S().available) return Status::Unavailable;
    auto it = S().scheduled.find(id);
    if (it == S().scheduled.end()) return Status::Unknown;
    // The fire time itself counts as delivered: for 18:00 the status is Scheduled at 17:59 and
    // Delivered from 18:00.
    return Os::LocalNow() >= it->second.notification.FireTime ? Status::Delivered : Status::Scheduled;
}

std::vector<std::string> NotificationsSdk::Trace() {
    std::lock_guard lock(S().mutex);
    return S().trace;
}

void NotificationsSdk::SetAvailable(bool available) {
    std::lock_guard lock(S().mutex);
    S().available = available;
}

void NotificationsSdk::Reset() {
    std::lock_guard lock(S().mutex);
    S().channels.clear();
    S().scheduled.clear();
    S().nextId = 1;
    S().available = true;
    S().trace.clear();
}
