/*
 * Runs the FTP client against the fake server: reading through a stream, downloading into a file,
 * and asking for a file that is not there. Besides the bytes received, the tests look at the
 * commands the server recorded, which show the login, the transfer type and the name asked for.
 */
#include "web/client/InternetClient.h"

#include "tests/web/client/ClientTestSupport.h"
#include "tests/web/client/FakeFtpServer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

std::string Base(const FakeFtpServer& server)
{
    return "ftp://127.0.0.1:" + PortText(server.GetPort());
}

bool HasCommand(const std::vector<std::string>& commands, const std::string& command)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

TEST(FTPClient, OpenStreamReadsTheRemoteFileAnonymously)
{
    ClientSettingsScope scope;
    // The length 13 is given because the NUL after "bin" would otherwise end the string. Together
    // with the CR LF it shows that the transfer changes no byte.
    std::string content("bin\0ary\r\ndata", 13);
    FakeFtpServer server({{"f.txt", content}}, 1);
    std::unique_ptr<InputStream> stream = URL::OpenStream((Base(server) + "/dir/f.txt").c_str());
    ASSERT_NE(stream, nullptr);
    char buffer[64];
    int n = stream->Read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), content);
    // The server takes a single session, so the rewind cannot count on a second login. Skipping 4
    // bytes passes "bin" and the NUL, which leaves "ary" next.
    stream->Reset();
    EXPECT_EQ(stream->Skip(4), 4);
    EXPECT_EQ(stream->Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "ary");
    stream.reset();
    std::vector<std::string> commands = server.GetCommands();
    EXPECT_TRUE(HasCommand(commands, "USER anonymous"));
    EXPECT_TRUE(HasCommand(commands, "TYPE I"));
    EXPECT_TRUE(HasCommand(commands, "RETR f.txt"));
}

TEST(FTPClient, GetFileWithUserAndPassword)
{
    ClientSettingsScope scope;
    FakeFtpServer server({{"data.rep", "0123456789"}}, 2);
    // Starts with 8 bytes, so a size of 10 afterwards proves that the download replaced them.
    TempFile target("previous");
    FTP ftp;
    URL url = (Base(server) + "/data.rep").c_str();
    ASSERT_TRUE(ftp.Connect(url, "bob", "secret"));
    EXPECT_TRUE(ftp.GetFile(url, target.GetPath()));
    EXPECT_EQ(target.GetPath().GetSize(), 10);
    // A missing remote file leaves the local one as it was.
    URL missing = (Base(server) + "/none.rep").c_str();
    EXPECT_FALSE(ftp.GetFile(missing, target.GetPath()));
    EXPECT_EQ(target.GetPath().GetSize(), 10);
    // A failed download must not leave its partial file beside the target either.
    EXPECT_FALSE(File(target.GetPath() + ".part").Exists());
    ftp.Close();
    std::vector<std::string> commands = server.GetCommands();
    EXPECT_TRUE(HasCommand(commands, "USER bob"));
    EXPECT_TRUE(HasCommand(commands, "PASS secret"));
}

TEST(FTPClient, MissingFileGivesNoStream)
{
    ClientSettingsScope scope;
    FakeFtpServer server({}, 1);
    // With no files the server answers 550, which must come out as a null stream and not as an
    // empty one.
    EXPECT_EQ(URL::OpenStream((Base(server) + "/absent.txt").c_str()), nullptr);
}

} // namespace
