/*
 * Checks how the recorded app version is compared with the current one at start, and when old
 * weapon ownership flags move to the newer purchase keys. Each start adds an AppVersionResolver to
 * a new object, with the current version forced through a static override. Starts within a test
 * share the preference store, so the AppVer written by one decides what the next does.
 */
#include "FrameFixture.h"
#include "frame/AppVersionResolver.h"
#include "frame/currency/PurchaseManager.h"

namespace {
class AppVersionTest : public FrameFixture {
protected:
    void TearDown() override {
        AppVersionResolver::CurrentVersionOverride.clear();
        FrameFixture::TearDown();
    }
    // The override has to be set before AddComponent: the tests read the results straight after,
    // without running a frame, so the component does its work while being added.
    void Start(const std::string& current) {
        AppVersionResolver::CurrentVersionOverride = current;
        SceneObject::Create("AppVersion")->AddComponent<AppVersionResolver>();
    }
};
}  // namespace

TEST_F(AppVersionTest, ComparisonFixedResults) {
    struct Case {
        const char *oldVer, *newVer;
        bool later;
    };
    // Numbers are compared place by place, and when the shared places are equal the longer list is
    // later: 1.3 to 1.3.0 is an update, the reverse is not. 1.x does not parse, which gives false.
    const Case cases[] = {{"1.2.6", "1.2.6", false}, {"1.2.6", "1.3.0", true}, {"1.3.0", "1.3.0", false},
                          {"1.4.0", "1.3.0", false}, {"1.3", "1.3.0", true},   {"1.3.0", "1.3", false},
                          {"1.3.0", "1.3.1", true},  {"0", "1.3.1", true},     {"1.x", "1.3", false}};
    for (const Case& c : cases)
        EXPECT_EQ(AppVersionResolver::VersionIsHighter(c.oldVer, c.newVer), c.later) << c.oldVer << " -> " << c.newVer;
    EXPECT_EQ(AppVersionResolver::ParceVersion("1.12.25"), (std::vector<int>{1, 12, 25}));
    // Empty parts, suffixes and a trailing dot are refused, and so is 99999999999, which does not
    // fit a 32-bit int.
    for (const char* bad : {"", "1..2", "1.3.0-rc", "a", "1.", "99999999999"})
        EXPECT_FALSE(AppVersionResolver::ParceVersion(bad)) << bad;
}

TEST_F(AppVersionTest, UpdateFromAnOldVersionMovesLegacyOwnershipOnce) {
    PreferenceStore::SetString("AppVer", "1.2.6");
    PreferenceStore::SetInt("Weapon_SPAS_buyed", 1);
    PreferenceStore::SetInt("Weapon_SVD_buyed", 0);
    PreferenceStore::SetInt("Weapon_Unknown_buyed", 1);  // not in the shop list: left alone
    LogCapture log;
    Start("1.3.1");
    EXPECT_EQ(PreferenceStore::GetInt("Purchase_Weapon_SPAS"), 1);
    EXPECT_TRUE(PurchaseManager::IsPurchased("Weapon_SPAS"));
    EXPECT_FALSE(PreferenceStore::HasKey("Weapon_SPAS_buyed"));
    EXPECT_TRUE(PreferenceStore::HasKey("Weapon_SVD_buyed"));
    EXPECT_FALSE(PreferenceStore::HasKey("Purchase_Weapon_SVD"));
    EXPECT_TRUE(PreferenceStore::HasKey("Weapon_Unknown_buyed"));
    EXPECT_EQ(log.Count("Purchases update to ver 1.2.6"), 1);
    EXPECT_EQ(PreferenceStore::GetString("AppVer"), "1.3.1");

    // The next start of the same version does nothing more.
    Start("1.3.1");
    // One capture spans both starts, so a count still at 1 means the second added nothing; AppVer
    // already reads 1.3.1 by then.
    EXPECT_EQ(log.Count("Purchases update to ver 1.2.6"), 1);
}

TEST_F(AppVersionTest, NoMigrationWithoutAnOldEnoughRecordedVersion) {
    struct Case {
        const char* stored;  // nullptr: fresh install
        const char* current;
    };
    const Case cases[] = {{nullptr, "1.3.1"}, {"1.3.1", "1.3.1"}, {"1.3.0", "1.3.1"}, {"1.4.0", "1.3.1"}};
    for (const Case& c : cases) {
        PreferenceStore::DeleteAll();
        if (c.stored) PreferenceStore::SetString("AppVer", c.stored);
        PreferenceStore::SetInt("Weapon_SPAS_buyed", 1);
        LogCapture log;
        Start(c.current);
        EXPECT_FALSE(log.Contains("Purchases update")) << (c.stored ? c.stored : "fresh");
        EXPECT_TRUE(PreferenceStore::HasKey("Weapon_SPAS_buyed"));
        // The current version is recorded even when it is lower: a stored 1.4.0 becomes 1.3.1.
        EXPECT_EQ(PreferenceStore::GetString("AppVer"), c.current);
    }
}

TEST_F(AppVersionTest, AVersionThatIsNotDottedNumbersIsNotRecorded) {
    PreferenceStore::SetString("AppVer", "1.2.6");
    LogCapture log;
    Start("1.3.1-beta");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "1.3.1-beta"));
    // Keeping 1.2.6 leaves the migration still due at a later start with a readable version.
    EXPECT_EQ(PreferenceStore::GetString("AppVer"), "1.2.6");
    // The shipped version is a dotted number list.
    AppVersionResolver::CurrentVersionOverride.clear();
    EXPECT_TRUE(AppVersionResolver::ParceVersion(AppVersionResolver::CurrentVersion()));
}
