/*
 * Loads the game's content and collects what is wrong with it as text lines, errors and warnings
 * apart. Run works in passes: it loads the asset files, follows the references recorded while
 * loading, checks each loaded asset by its type, then loads the animator controllers. The order
 * counts, because references become known only as assets load. The helpers append to one shared
 * Result, whose lines are logged at the end.
 */
#include "frame/ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frame/items/ItemDataSO.h"
#include "levels/LevelInfoSO.h"
#include "levels/LocationSO.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "platform/animation/Animation.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "services/Settings.h"

namespace fs = std::filesystem;

namespace ContentCheck {
namespace {

std::string File(const std::string& assetPath) { return "content/resources/" + assetPath + ".json"; }

// The first bytes of a file under content/; empty when it cannot be read.
std::string Head(const std::string& file, size_t n) {
    std::ifstream in(fs::path(Os::ContentDir()) / file, std::ios::binary);
    std::string head(n, '\0');
    // A file shorter than n bytes fails the read as well, so it comes back empty and is treated
    // like one that cannot be opened.
    if (!in.read(head.data(), static_cast<std::streamsize>(n))) return {};
    return head;
}

// The magic must be exactly four characters, the length read from the file, or no file would
// match. An empty file name passes without a message, since such an asset names no media.
void CheckMediaFile(Result& r, const std::string& owner, const std::string& file, const char* magic, const char* kind,
                    const char* fallback) {
    if (file.empty()) return;
    const std::string head = Head(file, 4);
    if (head.empty())
        r.warnings.push_back(fmt::format("{0}: {1} file 'content/{2}' is missing; {3}", File(owner), kind, file, fallback));
    else if (head != magic)
        r.warnings.push_back(fmt::format("{0}: 'content/{1}' is not a {2} file; {3}", File(owner), file, kind, fallback));
}

void CheckRewards(Result& r, const std::string& owner, const std::vector<LevelRewards::RewardData>& rewards) {
    for (const auto& line : rewards) {
        // A line naming no asset is reported with the references.
        if (line.Item.Get() && !RewardDataApplyer::CanApply(line))
            r.errors.push_back(fmt::format("{0}: the reward line of '{1}' can never be paid", File(owner), line.Item.path));
    }
}

// The casts are tried one after another, not as alternatives, and each check runs only when its
// cast succeeds; an asset of another type adds nothing.
void CheckAsset(Result& r, DataAsset* asset) {
    const std::string& path = asset->path;
    if (auto* level = dynamic_cast<LevelInfoSO*>(asset)) {
        if (!SceneRegistry::Has(level->SceneName))
            r.errors.push_back(fmt::format("{0}: scene '{1}' is not a scene of this build", File(path), level->SceneName));
        CheckRewards(r, path, level->Rewards);
    }
    if (auto* location = dynamic_cast<LocationSO*>(asset)) CheckRewards(r, path, location->Rewards);
    if (auto* item = dynamic_cast<ItemDataSO*>(asset))
        if (!item->ObjectTemplateKey.empty() && !TemplateRegistry::Find(item->ObjectTemplateKey))
            r.errors.push_back(fmt::format("{0}: object template '{1}' is not registered", File(path), item->ObjectTemplateKey));
    if (auto* settings = dynamic_cast<OrvantisSDK::Settings*>(asset)) {
        const std::string& popup = settings->PrivacyPolicySettings.PrivacyPolicyTemplate;
        if (!popup.empty() && !TemplateRegistry::Find(popup))
            r.errors.push_back(fmt::format("{0}: object template '{1}' is not registered", File(path), popup));
    }
    // The hex escape ends at P, which is no hex digit, so the string is the byte 0x89 followed by
    // PNG.
    if (auto* sprite = dynamic_cast<Sprite*>(asset))
        CheckMediaFile(r, path, sprite->texture, "\x89PNG", "PNG", "it is drawn as a plain quad");
    if (auto* clip = dynamic_cast<AudioClip*>(asset)) CheckMediaFile(r, path, clip->file, "RIFF", "WAV", "it stays silent");
}

void CheckAnimators(Result& r) {
    std::error_code ec;
    const fs::path root = AnimatorController::Root();
    std::vector<std::string> names;
    // With the error code, a missing folder yields no entries instead of an exception.
    for (auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string file = "content/animators/" + name + ".json";
        // A fresh capture for each controller keeps its messages apart from the others. If several
        // errors were logged, the last one becomes the reason.
        LogCapture log;
        auto controller = AnimatorController::Load(name);
        if (!controller) {
            std::string why = "it does not load";
            for (const LogEntry& e : log.Entries())
                if (e.level == LogLevel::Error) why = e.text;
            r.errors.push_back(fmt::format("{0}: {1}", file, why));
            continue;
        }
        for (const std::string& problem : controller->problems) r.errors.push_back(fmt::format("{0}: {1}", file, problem));
    }
}

}  // namespace

Result Run() {
    Result r;
    // Every asset file loads; an error logged while one loads (a malformed field, an entry of a list that
    // does not load) is a problem of that file.
    std::vector<DataAsset*> assets;
    for (const std::string& path : Resources::Paths("")) {
        LogCapture log;
        DataAsset* asset = Resources::LoadAsset(path);
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Error) r.errors.push_back(fmt::format("{0}: {1}", File(path), e.text));
        // An asset can log an error and still load; it is then reported and still goes through the
        // later checks. A failed load gets the general message only when no logged error has
        // already covered it.
        if (asset)
            assets.push_back(asset);
        else if (log.Count(LogLevel::Error) == 0)
            r.errors.push_back(fmt::format("{0}: it does not load", File(path)));
    }
    // Every reference between assets names an asset of the type its field expects. Resolving one may load
    // more assets and so add references: walk by index.
    for (size_t i = 0; i < Resources::References().size(); ++i) {
        // A copy, because loading the target may grow the list and leave a reference into it
        // dangling.
        const AssetReference ref = Resources::References()[i];
        const DataAsset* target = Resources::LoadAsset(ref.target);
        if (!target)
            r.errors.push_back(fmt::format("{0}: '{1}' names '{2}', which is not an asset", File(ref.owner), ref.field, ref.target));
        else if (ref.isExpectedType && !ref.isExpectedType(target))
            r.errors.push_back(fmt::format("{0}: '{1}' names '{2}', an asset of another kind", File(ref.owner), ref.field, ref.target));
    }
    for (DataAsset* asset : assets) CheckAsset(r, asset);
    CheckAnimators(r);

    // The captures above are out of scope by now, so these lines cannot be taken for problems of
    // an asset.
    for (const std::string& e : r.errors) Log::Error("Content: " + e);
    for (const std::string& w : r.warnings) Log::Warning("Content: " + w);
    return r;
}

}  // namespace ContentCheck
