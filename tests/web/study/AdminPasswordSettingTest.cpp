/*
 * Checks that loading turns a clear administrator password into a hash, that saving writes this
 * hash under the same key, and that an empty or absent value leaves the password empty. An
 * in-memory store takes the place of the settings file, so a later load reads what the save wrote.
 */
#include "web/ServerSettings.h"

#include "platform/sys/PasswordHash.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// Settings held in memory, by section and key.
class MemoryStore : public SettingsStore
{
public:
    // A missing key returns false and leaves value as it was, which lets a caller tell absent from
    // empty.
    bool Read(std::string_view section, std::string_view key, std::string& value) override
    {
        // Section and key are joined by a slash, the form in which the tests fill the map, as in
        // "Serveur/MotDePasseAdmin".
        const auto found = values.find(std::string(section) + "/" + std::string(key));
        if (found == values.end())
            return false;
        value = found->second;
        return true;
    }
    bool Write(std::string_view section, std::string_view key, std::string_view value) override
    {
        values[std::string(section) + "/" + std::string(key)] = std::string(value);
        return true;
    }
    bool DeleteKey(std::string_view section, std::string_view key) override
    {
        values.erase(std::string(section) + "/" + std::string(key));
        return true;
    }
    bool DeleteSection(std::string_view) override { return true; }

    std::map<std::string, std::string> values;
};

TEST(AdminPasswordSetting, ClearValueIsHashedAndTheHashWritten)
{
    MemoryStore store;
    store.values["Serveur/MotDePasseAdmin"] = "secret";
    ServerSettings settings;
    LoadServerSettings(store, "/prog", settings);
    ASSERT_TRUE(platform::IsPasswordHash(settings.adminPassword));
    EXPECT_TRUE(platform::VerifyPassword(settings.adminPassword, "secret"));
    ASSERT_TRUE(SaveServerSettings(store, "/prog", settings));
    EXPECT_EQ(store.values["Serveur/MotDePasseAdmin"], settings.adminPassword);
    // A stored hash is read as it stands.
    ServerSettings again;
    LoadServerSettings(store, "/prog", again);
    // Hashing the stored hash again would make the real password fail after a restart.
    EXPECT_EQ(again.adminPassword, settings.adminPassword);
}

TEST(AdminPasswordSetting, EmptyOrAbsentDisables)
{
    MemoryStore store;
    ServerSettings settings;
    LoadServerSettings(store, "/prog", settings);
    EXPECT_EQ(settings.adminPassword, "");
    store.values["Serveur/MotDePasseAdmin"] = "";
    // The key now exists with an empty value, which must give the same result as no key.
    LoadServerSettings(store, "/prog", settings);
    EXPECT_EQ(settings.adminPassword, "");
}

} // namespace
