/*
 * Checks how settings travel from an INI file into ServerSettings, back to the file on a save, and
 * on to the HTTP and HTTPS server objects. The fixture holds one temporary tree, one store and one
 * settings object, so a second load within a test works on what the first one left. Where a test
 * must prove that a value came from the file, it loads into a fresh ServerSettings instead.
 * Accounts are numbered keys, Utilisateur1 with MotDePasse1 and so on, held in memory as two lists
 * matched by position.
 */
#include "web/ServerSettings.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/PasswordHash.h"
#include "tests/web/ServerTestSupport.h"
#include "web/http/HTTPServer.h"
#include "web/server/HTTPSServer.h"
#include "web/server/TlsSettings.h"
#include "web/ServerSettingsSection.h"
#include "web/client/ClientSettings.h"

#include "core/text/String.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>

namespace
{

class Settings : public ::testing::Test
{
protected:
    std::string Ini() const { return site.Path("Talvek.ini"); }
    void Load() { LoadServerSettings(store, site.root, settings); }

    // The tree must stay declared before the store: members are built in this order, and the
    // store's initializer calls site.Path.
    SiteTree site;
    IniSettingsStore store{site.Path("Talvek.ini")};
    ServerSettings settings;
};

TEST_F(Settings, DefaultsWithoutAFile)
{
    // Set before the load to show that, with no file, the host already in the object is kept.
    settings.host = "machine";
    Load();
    EXPECT_EQ(settings.host, "machine");
    EXPECT_EQ(settings.port, 80);
    EXPECT_EQ(settings.scripts, site.Path("Etudes"));
    EXPECT_EQ(settings.pages, site.Path("Pages"));
    EXPECT_TRUE(settings.users.empty());
    EXPECT_EQ(settings.scriptFiles, (std::vector<std::string>{"talvek.js"}));
    EXPECT_EQ(settings.cryptQueries.size(), 9u);
    EXPECT_EQ(settings.cacheDelay, 30);
    EXPECT_EQ(settings.saveDelay, 3);
    // A posted form: 1 MB and ten thousand fields unless set.
    EXPECT_EQ(settings.maxFormBytes, 1024 * 1024);
    EXPECT_EQ(settings.maxFormFields, 10000);
}

TEST_F(Settings, AccountsStopAtTheFirstGapAndOldPasswordsBecomeHashes)
{
    // An older file: the password packed in base-36 groups, and a gap before account 3.
    const String packed = String("Secret").ToBase36Groups();
    // Account 2 is missing, so reading stops after anne, and carl never reaches the lists.
    site.Write("Talvek.ini", "[Serveur]\r\nPort=8080\r\nUtilisateur1=anne\r\nMotDePasse1=" +
                                 std::string(packed.GetText()) + "\r\nUtilisateur3=carl\r\nMotDePasse3=x\r\n");
    Load();
    EXPECT_EQ(settings.port, 8080);
    // ASSERT rather than EXPECT, here and for the size below, because the later lines index
    // passwords[0].
    ASSERT_EQ(settings.users, (std::vector<std::string>{"anne"}));
    ASSERT_EQ(settings.passwords.size(), 1u);
    EXPECT_TRUE(platform::IsPasswordHash(settings.passwords[0]));
    EXPECT_TRUE(platform::VerifyPassword(settings.passwords[0], "Secret"));
    // Unpacking must keep the case of the letters, so a password differing only in its first
    // letter has to fail.
    EXPECT_FALSE(platform::VerifyPassword(settings.passwords[0], "secret"));

    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    const std::string saved = platform::IniFile::ReadString(Ini(), "Serveur", "MotDePasse1", "");
    // The save replaces the packed password in the file with the hash made by the load.
    EXPECT_EQ(saved, settings.passwords[0]);
    // The account after the gap is not read: it goes, user and password, so
    // that filling the gap later never brings back a stranger's account.
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "Utilisateur3"));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse3"));
    // Memory holds the full path, root/Etudes, while the file gets it relative to the root.
    EXPECT_EQ(platform::IniFile::ReadString(Ini(), "Serveur", "Scripts", ""), "Etudes");
    struct stat info;
    ASSERT_EQ(stat(Ini().c_str(), &info), 0);
    // The mask leaves only the permission bits. 0600 means the owner alone may read and write the
    // file that holds the password hashes.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second load keeps the stored hash as it is.
    ServerSettings again;
    LoadServerSettings(store, site.root, again);
    // Hashing the hash again would give a different string, and the account's password would stop
    // working after a restart.
    EXPECT_EQ(again.passwords, settings.passwords);
}

TEST_F(Settings, ThreeNamesTwoPasswords)
{
    // The two lists may differ in length: neither load nor save pads the missing third password,
    // so code that walks users must check the size of passwords before indexing it.
    site.Write("Talvek.ini", "[Serveur]\r\nUtilisateur1=a\r\nUtilisateur2=b\r\nUtilisateur3=c\r\n"
                             "MotDePasse1=1\r\nMotDePasse2=2\r\n");
    Load();
    EXPECT_EQ(settings.users.size(), 3u);
    EXPECT_EQ(settings.passwords.size(), 2u);
    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Serveur", "Utilisateur3"));
    EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse2"));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse3"));
}

TEST_F(Settings, SecureValuesAreReadOnlyWhenSet)
{
    // The certificate and phrase are filled in while secure is off, to show that the save goes by
    // the flag and not by whether the fields are empty.
    settings.secure = false;
    settings.certificate = site.Path("cert.pem");
    settings.keyPassPhrase = "phrase";
    // No load has run in this test, so the folders that a load would derive from the root are
    // given by hand.
    settings.scripts = site.Path("Etudes");
    settings.pages = site.Path("Pages");
    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "Certificat"));

    settings.secure = true;
    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    EXPECT_EQ(platform::IniFile::ReadString(Ini(), "Serveur", "Certificat", ""), "cert.pem");
    // The pass phrase goes to the TLS library, so it stays packed, not hashed.
    const std::string packed = platform::IniFile::ReadString(Ini(), "Serveur", "MotDePasse", "");
    EXPECT_NE(packed, "phrase");
    EXPECT_FALSE(packed.empty());
    // A fresh object shows the round trip: cert.pem is made a full path under the root again, and
    // the phrase is unpacked to its first form.
    ServerSettings read;
    LoadServerSettings(store, site.root, read);
    EXPECT_TRUE(read.secure);
    EXPECT_EQ(read.certificate, site.Path("cert.pem"));
    EXPECT_EQ(read.keyPassPhrase, "phrase");
}

TEST_F(Settings, ListsRoundTripAndApply)
{
    // The JS value covers each cleaning step: blanks around names are trimmed, A.JS is dropped as
    // a repeat of a.js whatever its case, and the empty entry between two semicolons vanishes.
    // That leaves a.js, b.js and c.js in their first order.
    site.Write("Talvek.ini", "[Serveur]\r\nJS= a.js ; b.js;A.JS;;c.js\r\nCryptListe=key;id\r\n"
                             "TailleMaxCorps=1000\r\nMaxConnexions=7\r\nTailleMaxFormulaire=2000\r\n"
                             "MaxChampsFormulaire=30\r\n[MiseAuPoint]\r\nLog1Heure=1\r\n");
    Load();
    EXPECT_EQ(settings.scriptFiles, (std::vector<std::string>{"a.js", "b.js", "c.js"}));
    EXPECT_EQ(settings.cryptList, (std::vector<std::string>{"key", "id"}));
    // The joined form has blanks around the semicolons, which the trimming shown above removes
    // when it is read back.
    EXPECT_EQ(platform::JoinStrings(settings.scriptFiles), "a.js ; b.js ; c.js");
    EXPECT_TRUE(settings.hourlyLogs);
    HTTPServer server;
    ApplyServerSettings(settings, site.root, server);
    EXPECT_EQ(server.limits.maxContentLength, 1000);
    EXPECT_EQ(server.limits.maxFormBytes, 2000);
    EXPECT_EQ(server.limits.maxFormFields, 30u);
    EXPECT_EQ(server.maxConnections, 7u);
    EXPECT_TRUE(server.hourlyLogs);
    // The file names no pages folder, so the server receives the default derived from the root.
    EXPECT_EQ(server.pagesFolder, site.Path("Pages"));
}

TEST_F(Settings, SaveKeepsWhatItDoesNotKnowAndDropsWhatItNoLongerHolds)
{
    // The line end in this file must not become part of the pass phrase; the check further down
    // expects the bare words.
    site.Write("phrase.txt", "du fichier\r\n");
    const std::string packed = String("phrase").ToBase36Groups().GetText();
    // Key names hold accented letters as single bytes. The literal is split after \xE9 because a
    // hex escape takes every hex digit that follows, and the c of the next letters would be read
    // as one.
    site.Write("Talvek.ini", "[Serveur]\r\nAutreProgramme=garde\r\nFichierMotDePasse=phrase.txt\r\n"
                             "S\xE9" "curis\xE9=1\r\nCertificat=server.pem\r\nMotDePasse=" + packed +
                             "\r\nCryptRequ\xEAtes=home;infos\r\nUtilisateur1=a\r\nUtilisateur2=b\r\n"
                             "MotDePasse1=1\r\nMotDePasse2=2\r\nMotDePasse3=orphelin\r\nProcessID=4242\r\n"
                             "[Autre]\r\nCl\xE9=1\r\n");
    Load();
    settings.startUrl = "http://127.0.0.1/ ";
    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    for (const char* kept : {"AutreProgramme", "FichierMotDePasse", "CryptRequ\xEAtes", "Certificat", "MotDePasse"})
    {
        // Names the key in the failure message, as the check itself is the same line for all five.
        SCOPED_TRACE(kept);
        EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Serveur", kept));
    }
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "ProcessID"));
    // Password 3 has no user 3 beside it, so it belongs to no account held in memory and is
    // removed.
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse3"));
    EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Autre", "Cl\xE9"));

    // The next start reads what this exit wrote, blank included, and HTTPS
    // takes its pass phrase from the file again.
    ServerSettings again;
    LoadServerSettings(store, site.root, again);
    EXPECT_EQ(again.startUrl, "http://127.0.0.1/ ");
    EXPECT_EQ(again.cryptQueries, (std::vector<std::string>{"home", "infos"}));
    HTTPSServer server;
    ApplyTlsSettings(store, site.root, again, server);
    // The INI file also had a packed phrase, with another text. The one in phrase.txt wins.
    EXPECT_EQ(server.keyPassPhrase, "du fichier");
    EXPECT_EQ(server.certificateFile, site.Path("server.pem"));

    // Without HTTPS the certificate and its pass phrase go; the phrase file is not ours.
    again.secure = false;
    ASSERT_TRUE(SaveServerSettings(store, site.root, again));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "Certificat"));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse"));
    EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Serveur", "FichierMotDePasse"));
}

// Accounts dropped in memory, with gaps and lone keys in the file: after the
// save no key of an account beyond the last one held is left.
TEST_F(Settings, EveryKeyOfAnAccountBeyondTheLastGoes)
{
    struct Case
    {
        // Shown in failure messages to tell the cases apart.
        const char* name;
        // The lines placed under [Serveur], without the section header.
        const char* file;
    };
    const Case cases[] = {
        {"three accounts", "Utilisateur1=a\r\nUtilisateur2=b\r\nUtilisateur3=c\r\nMotDePasse1=1\r\n"
                           "MotDePasse2=2\r\nMotDePasse3=3\r\n"},
        {"a gap before the third", "Utilisateur1=a\r\nUtilisateur3=c\r\nMotDePasse1=1\r\nMotDePasse3=3\r\n"},
        {"a lone user far off", "Utilisateur1=a\r\nMotDePasse1=1\r\nUtilisateur40=z\r\n"},
        {"a lone password", "Utilisateur1=a\r\nUtilisateur2=b\r\nMotDePasse1=1\r\nMotDePasse3=3\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        site.Write("Talvek.ini", std::string("[Serveur]\r\n") + c.file);
        // The fixture's object is shared by all cases, so it is reset to keep accounts of the
        // previous case out of this one.
        settings = ServerSettings();
        Load();
        ASSERT_FALSE(settings.users.empty());
        // Resize suits every case, whatever the load found: three users in the first, one where
        // the gap stops the reading, two users with one password in the last.
        settings.users.resize(1);
        settings.passwords.resize(1);
        ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
        EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Serveur", "Utilisateur1"));
        EXPECT_TRUE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse1"));
        // The bound matches Utilisateur40, the highest number used in the cases above. A case with
        // a higher number needs a higher bound.
        for (int n = 2; n <= 40; ++n)
        {
            EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "Utilisateur" + std::to_string(n))) << n;
            EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse" + std::to_string(n))) << n;
        }
    }
}

TEST_F(Settings, AccountsDroppedInMemoryStayDropped)
{
    site.Write("Talvek.ini", "[Serveur]\r\nUtilisateur1=a\r\nUtilisateur2=b\r\nUtilisateur3=c\r\n"
                             "MotDePasse1=1\r\nMotDePasse2=2\r\nMotDePasse3=3\r\n");
    Load();
    ASSERT_EQ(settings.users.size(), 3u);
    // Users and passwords are paired by position, so both lists lose their last entry together.
    settings.users.pop_back();
    settings.passwords.pop_back();
    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    ServerSettings again;
    LoadServerSettings(store, site.root, again);
    EXPECT_EQ(again.users, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "MotDePasse3"));
}

TEST_F(Settings, TheSettingsObjectsStepReadsWritesAndFeedsTheClients)
{
    site.Write("phrase.txt", "du fichier\r\n");
    // Port appears in two sections: 8081 under [Serveur] is for the server, 3128 under [Proxy] for
    // the clients.
    site.Write("Talvek.ini", "[Serveur]\r\nPort=8081\r\nS\xE9" "curis\xE9=1\r\nCertificat=server.pem\r\n"
                             "FichierMotDePasse=phrase.txt\r\nProcessID=12\r\n"
                             "[Proxy]\r\nProxy=1\r\nH\xF4te=proxy.local\r\nPort=3128\r\n"
                             "[MiseAuPoint]\r\nTimeOutPublication=77\r\n");
    // Loading the section also changes the settings that GetClientSettings returns, so the old
    // ones are kept aside first.
    const ClientSettings before = GetClientSettings();
    ServerSettingsSection section;
    section.LoadServerSection(Ini(), site.root);
    EXPECT_EQ(section.settings.port, 8081);
    // Copied before the next line puts the old settings back; the client checks below read this
    // copy.
    const ClientSettings clients = GetClientSettings();
    SetClientSettings(before);
    EXPECT_TRUE(clients.proxy.on);
    EXPECT_EQ(std::string(clients.proxy.host.GetText()), "proxy.local");
    EXPECT_EQ(clients.proxy.port, 3128);
    EXPECT_EQ(clients.timeOutPublication, 77);

    // A desktop exit: HTTPS still finds its pass phrase at the next start.
    ASSERT_TRUE(section.SaveServerSection(Ini(), site.root));
    EXPECT_FALSE(platform::IniFile::HasKey(Ini(), "Serveur", "ProcessID"));
    // A second section object stands for the next start and knows only what the save left in the
    // file.
    ServerSettingsSection next;
    next.LoadServerSection(Ini(), site.root);
    HTTPSServer server;
    ApplyTlsSettings(store, site.root, next.settings, server);
    EXPECT_EQ(server.keyPassPhrase, "du fichier");
    EXPECT_EQ(server.certificateFile, site.Path("server.pem"));
}

TEST_F(Settings, ServingLimitsAreReadAndApplied)
{
    Load();
    EXPECT_EQ(settings.maxConnectionsPerAddress, 256);
    EXPECT_EQ(settings.headDeadlineSeconds, 10);
    EXPECT_EQ(settings.bodyIdleSeconds, 60);
    EXPECT_EQ(settings.maxHeldBodyBytes, 256LL * 1024 * 1024);
    EXPECT_EQ(settings.tableCellBudget, 10000);
    // The table size is read from [MiseAuPoint], the other limits from [Serveur].
    site.Write("Talvek.ini", "[Serveur]\r\nMaxConnexionsParAdresse=12\r\nD\xE9laiEnt\xEAte=3\r\n"
                             "D\xE9laiCorps=0\r\nTailleMaxCorpsTotale=5000\r\n[MiseAuPoint]\r\nTailleTable=40\r\n");
    Load();
    EXPECT_EQ(settings.maxConnectionsPerAddress, 12);
    EXPECT_EQ(settings.headDeadlineSeconds, 3);
    EXPECT_EQ(settings.bodyIdleSeconds, 60); // 0 is no deadline at all: the default stays
    EXPECT_EQ(settings.maxHeldBodyBytes, 5000);
    EXPECT_EQ(settings.tableCellBudget, 40);
    HTTPServer server;
    ApplyServerSettings(settings, site.root, server);
    EXPECT_EQ(server.maxConnectionsPerAddress, 12u);
    // Settings hold seconds and the server milliseconds, so 3 becomes 3000 and 60 becomes 60000.
    EXPECT_EQ(server.headDeadlineMs, 3000);
    EXPECT_EQ(server.bodyIdleMs, 60000);
    EXPECT_EQ(server.maxHeldBodyBytes, 5000);
}

// The calling thread narrowed to the first `count` cores it may run on, as
// taskset narrows a process; the cores it had are given back at the end.
class NarrowedCores
{
public:
    // Test ok before relying on the narrowing: it is false when the mask can't be read, when fewer
    // than count cores are allowed, or when the new mask is refused.
    explicit NarrowedCores(int count)
    {
        // Cleared first so that the mask is defined even if reading it fails. The destructor would
        // then pass an empty mask, which the kernel refuses without changing anything.
        CPU_ZERO(&before);
        ok = sched_getaffinity(0, sizeof before, &before) == 0 && CPU_COUNT(&before) >= count;
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        // Goes by the allowed cores, not by number: with cores 2, 5 and 7 allowed and a count of
        // 2, the mask gets 2 and 5.
        for (int cpu = 0, kept = 0; ok && cpu < CPU_SETSIZE && kept < count; ++cpu)
            if (CPU_ISSET(cpu, &before))
            {
                CPU_SET(cpu, &narrowed);
                ++kept;
            }
        ok = ok && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
    }
    // Process id 0 means the calling thread, so the object must be destroyed on the thread that
    // built it.
    ~NarrowedCores() { (void)sched_setaffinity(0, sizeof before, &before); }
    // A copy would set the old mask a second time, perhaps while another object still relies on a
    // narrowed one.
    NarrowedCores(const NarrowedCores&) = delete;
    NarrowedCores& operator=(const NarrowedCores&) = delete;

    bool ok = false;

private:
    cpu_set_t before;
};

TEST_F(Settings, ReactorsFollowTheCoresTheServerMayRunOn)
{
    // One reactor per two cores, four at most; the page workers one per core.
    struct Case
    {
        int cores;
        int reactors;
        int pageWorkers;
    };
    // The cases pin the rounding and both bounds: 1 core would halve to 0 but gives 1 reactor, 3
    // cores give 1, and 12 would give 6 but stop at 4. Page workers also stop at four, as 8 and 12
    // cores show.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 1, 3}, Case{4, 2, 4}, Case{8, 4, 4}, Case{12, 4, 4}})
    {
        SCOPED_TRACE(std::to_string(c.cores) + " cores");
        // Destroyed at the end of each pass, so the next case counts from the full set of cores
        // again.
        NarrowedCores narrowed(c.cores);
        if (!narrowed.ok)
            continue; // this machine has fewer
        // The load must come after the narrowing, since it sets the number of reactors from the
        // cores allowed at that moment.
        Load();
        EXPECT_EQ(settings.reactors, c.reactors);
        EXPECT_EQ(HTTPServer::DefaultPageWorkers(), c.pageWorkers);
    }
    site.Write("Talvek.ini", "[Serveur]\r\nR\xE9" "acteurs=3\r\n");
    // A machine with six cores would give 3 reactors by default. On one core the default is 1, so
    // 3 can only come from the file.
    NarrowedCores one(1);
    Load();
    EXPECT_EQ(settings.reactors, 3);
}

} // namespace
