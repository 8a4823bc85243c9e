/*
 * Tests FileManager against real files in a temporary directory, with a recording logger that
 * shows whether an operation reported anything. Tables of cases cover successful writes, failures
 * with their result and exact log text, and decoding by byte order mark; single tests cover a full
 * disk, moving, leftover temporary files and blank paths. Successful operations must leave the log
 * empty, while a failing one must log exactly one error. The expected messages contain Linux error
 * texts, and one case needs the device /dev/full.
 */
#include "library/persistency/FileManager.h"

#include "library/utils/Exceptions.h"
#include "support/RecordingLogger.h"
#include "support/TemporaryDirectory.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Korvale::Library::Persistency
{
namespace
{

namespace fs = std::filesystem;
using Testing::RecordingLogger;
using Level = RecordingLogger::Level;

// Reads in binary so that bytes arrive unchanged. A file that can't be opened also gives an empty
// string, so a test that must tell missing from empty needs Entries or fs::exists as well.
std::string Bytes(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The parent folder must exist, because a failed open is not
// reported here and would only show later in the test.
void Put(const fs::path& path, std::string_view bytes)
{
    std::ofstream stream(path, std::ios::binary);
    stream << bytes;
}

// Lists one folder without descending. Sorting is needed because directory_iterator gives entries
// in no specified order.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file manager is given a pointer to the logger, so logger is declared before files and
// outlives it.
class FileManagerTest : public ::testing::Test
{
protected:
    Testing::TemporaryDirectory directory;
    RecordingLogger logger;
    FileManager files{&logger};
    fs::path Path(const std::string& relative) const { return directory.Path() / relative; }
};

struct WriteCase
{
    const char* name;
    const char* existing; // nullptr: no file before the write
    const char* relativePath;
    const char* content;
    bool append;
    const char* expected;
};

// Shows the case name in failure output instead of the raw members.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileManagerWriteTest : public FileManagerTest, public ::testing::WithParamInterface<WriteCase>
{
};

// The folder listing must hold the target's name alone, which proves that no temporary file stays
// behind and also tells an empty file from a missing one. The content is then checked twice, as
// raw bytes and through ReadFile.
TEST_P(FileManagerWriteTest, LeavesExactlyTheContentAndNoTemporaryFile)
{
    const WriteCase& c = GetParam();
    const fs::path path = Path(c.relativePath);
    if (c.existing != nullptr)
    {
        // Put can't create folders, so the parent is made first when a case starts with an
        // existing file.
        fs::create_directories(path.parent_path());
        Put(path, c.existing);
    }

    EXPECT_EQ(files.WriteFile(path, c.content, c.append, true), FileIOResult::OK);

    EXPECT_EQ(Bytes(path), c.expected);
    EXPECT_EQ(Entries(path.parent_path()), std::vector<std::string>{path.filename().string()});
    // Starting from other text shows that ReadFile replaces the string; for EmptyText it must end
    // up empty.
    std::string read = "untouched";
    EXPECT_EQ(files.ReadFile(path, read), FileIOResult::OK);
    EXPECT_EQ(read, c.expected);
    EXPECT_TRUE(logger.Lines().empty());
}

// The name is also used as the test's suffix, so it must be unique and made of letters, digits or
// underscores. ShorterTextReplacesLonger would show old bytes left after the new end, and the Utf8
// case shows that no mark is put in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileManagerWriteTest,
    ::testing::Values(WriteCase{"NewFileInMissingFolders", nullptr, "persist/levels/a/1.dat", "{\"v\":1}",
                                false, "{\"v\":1}"},
                      WriteCase{"EmptyText", nullptr, "empty.dat", "", false, ""},
                      WriteCase{"ShorterTextReplacesLonger", "a much longer old text", "r.dat", "new", false,
                                "new"},
                      WriteCase{"AppendAddsAtTheEnd", "old;", "a.dat", "new", true, "old;new"},
                      WriteCase{"AppendCreatesMissingFile", nullptr, "n/a.dat", "new", true, "new"},
                      WriteCase{"Utf8WithoutByteOrderMark", nullptr, "u.dat", "\xC3\xA9t\xC3\xA9", false,
                                "\xC3\xA9t\xC3\xA9"}),
    [](const auto& info) { return info.param.name; });

// An empty setUp means the case needs no preparation. The expected log text is a std::string and
// not a const char*, because one case has a null character in the middle, where a C string would
// end.
struct FailureCase
{
    const char* name;
    std::function<void(const fs::path& root)> setUp;
    std::function<FileIOResult(FileManager&, const fs::path& root)> operation;
    FileIOResult expected;
    std::string expectedLogFormat; // {0} is the root folder
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileManagerFailureTest : public FileManagerTest, public ::testing::WithParamInterface<FailureCase>
{
};

// Demands exactly one error, so a failure that is logged twice, or not at all, is caught too. The
// root folder differs from run to run and is therefore filled into the expected text.
TEST_P(FileManagerFailureTest, ReturnsTheFailureClassAndLogsOneError)
{
    const FailureCase& c = GetParam();
    if (c.setUp)
    {
        c.setUp(directory.Path());
    }

    EXPECT_EQ(c.operation(files, directory.Path()), c.expected);

    const auto errors = logger.Texts(Level::Error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], Logging::MessageFormat::Fill(c.expectedLogFormat, {directory.Path().native()}));
}

using namespace std::string_literals;

// Adds a check to the failing read cases: on failure, ReadFile must leave the caller's string as
// it was.
FileIOResult Read(FileManager& files, const fs::path& path)
{
    std::string content = "untouched";
    const FileIOResult result = files.ReadFile(path, content);
    EXPECT_EQ(content, "untouched");
    return result;
}

// The null character case passes the length 4 explicitly, since "/a\0b" would otherwise end at
// "/a". Appending to /dev/full reaches a real "No space left on device" error, because Linux lets
// that device open but refuses the write.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileManagerFailureTest,
    ::testing::Values(
        FailureCase{
            "ReadMissingFile", nullptr, [](auto& f, const auto& root) { return Read(f, root / "x.dat"); },
            FileIOResult::IOException, "Error reading file '{0}/x.dat': open: No such file or directory"},
        FailureCase{"ReadDirectory", [](const auto& root) { fs::create_directory(root / "d"); },
                    [](auto& f, const auto& root) { return Read(f, root / "d"); },
                    FileIOResult::UnauthorizedAccessException,
                    "Error reading file '{0}/d': read: Is a directory"},
        FailureCase{"ReadTooLarge",
                    [](const auto& root)
                    {
                        // resize_file needs an existing file, so an empty one is made first.
                        Put(root / "big", "");
                        // One byte above the limit, the smallest size that must be refused. The
                        // file grows without 16 MiB being written by the test.
                        fs::resize_file(root / "big", FileManager::MAX_READ_SIZE + 1);
                    },
                    [](auto& f, const auto& root) { return Read(f, root / "big"); },
                    FileIOResult::IOException,
                    "Error reading file '{0}/big': the file is larger than 16777216 bytes"},
        FailureCase{"ReadPathWithNul", nullptr,
                    [](auto& f, const auto& root)
                    { return Read(f, root.native() + std::string("/a\0b", 4)); },
                    FileIOResult::ArgumentException,
                    "Error reading file '{0}/a\0b': the path contains a null character"s},
        FailureCase{"WriteOverDirectory", [](const auto& root) { fs::create_directory(root / "d"); },
                    [](auto& f, const auto& root) { return f.WriteFile(root / "d", "x", false, true); },
                    FileIOResult::UnauthorizedAccessException,
                    "Error writing file '{0}/d': replace: Is a directory"},
        FailureCase{
            "WriteWithoutCreatingFolders", nullptr,
            [](auto& f, const auto& root) { return f.WriteFile(root / "no/x.dat", "x", false, false); },
            FileIOResult::IOException,
            "Error writing file '{0}/no/x.dat': create the temporary file: No such file or directory"},
        FailureCase{"FolderIsAFile", [](const auto& root) { Put(root / "f", "file"); },
                    [](auto& f, const auto& root) { return f.WriteFile(root / "f/x.dat", "x", false, true); },
                    FileIOResult::IOException,
                    "Error creating parent directories for '{0}/f/x.dat': create: Not a directory"},
        FailureCase{"FullDeviceWhenAppending", nullptr,
                    [](auto& f, const auto&) { return f.WriteFile("/dev/full", "x", true, false); },
                    FileIOResult::IOException,
                    "Error writing file '/dev/full': write: No space left on device"},
        FailureCase{"MoveMissingFile", nullptr,
                    [](auto& f, const auto& root) { return f.MoveFile(root / "a", root / "b"); },
                    FileIOResult::IOException,
                    "Error moving file '{0}/a' to '{0}/b': rename: No such file or directory"},
        FailureCase{"RemoveInterruptedWriteThatIsAFolder",
                    [](const auto& root) { fs::create_directories(root / "a.dat.tmp/x"); },
                    [](auto& f, const auto& root) { return f.RemoveInterruptedWrite(root / "a.dat"); },
                    FileIOResult::UnauthorizedAccessException,
                    "Error removing file '{0}/a.dat.tmp': remove: Is a directory"}),
    [](const auto& info) { return info.param.name; });

// The attempt runs in a child process because lowering the hard limit can't be undone without
// privileges and would break later tests. The child hands its result back as the exit status, and
// the parent then examines the folder.
TEST_F(FileManagerTest, AFullDiskDuringAReplaceFailsAndKeepsTheOldContent)
{
    const fs::path path = Path("general.dat");
    Put(path, "old record");
    const std::string newRecord(4096, 'n');

    // The file size limit stands in for a full disk: writes beyond it fail as they would on a full device.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The default action of SIGXFSZ ends the process. When it is ignored, the write fails with
        // an error that WriteFile can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes against a record of 4096, so the new content can't be completed.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the destructors and exit handlers inherited from the parent, so the child
        // can't remove the temporary directory the parent still needs. The enum values are small
        // enough for an exit status.
        _exit(static_cast<int>(files.WriteFile(path, newRecord, false, false)));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this must hold before WEXITSTATUS
    // is used.
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(static_cast<FileIOResult>(WEXITSTATUS(status)), FileIOResult::IOException);
    // The old record is whole and stands alone in the folder, so the partly written temporary file
    // was removed.
    EXPECT_EQ(Bytes(path), "old record");
    EXPECT_EQ(Entries(directory.Path()), std::vector<std::string>{"general.dat"});
}

// Both texts are std::string because the encoded bytes may contain nulls; the literals that do
// carry the s suffix to keep their full length.
struct DecodingCase
{
    const char* name;
    std::string bytes;
    std::string expected;
};

void PrintTo(const DecodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileManagerDecodingTest : public FileManagerTest, public ::testing::WithParamInterface<DecodingCase>
{
};

// Writes the raw bytes with Put, bypassing WriteFile, so that the decoding in ReadFile is tested
// alone. The result is expected as UTF-8 without the mark.
TEST_P(FileManagerDecodingTest, AByteOrderMarkSelectsTheEncodingAndIsDropped)
{
    Put(Path("t.dat"), GetParam().bytes);
    std::string content;
    ASSERT_EQ(files.ReadFile(Path("t.dat"), content), FileIOResult::OK);
    EXPECT_EQ(content, GetParam().expected);
}

// The UTF-32 little-endian mark begins with the same two bytes as the UTF-16 one, so the longer
// mark has to be recognized first. In the lone surrogate case, the unpaired unit and the odd last
// byte each become one replacement character, EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileManagerDecodingTest,
    ::testing::Values(DecodingCase{"NoMark", "{\"a\":1}", "{\"a\":1}"},
                      DecodingCase{"Utf8", "\xEF\xBB\xBF{}", "{}"},
                      DecodingCase{"Utf16LittleEndian", "\xFF\xFE{\0\xE9\0}\0"s, "{\xC3\xA9}"},
                      DecodingCase{"Utf16BigEndian", "\xFE\xFF\0{\xD8\x3D\xDE\x00\0}"s, "{\xF0\x9F\x98\x80}"},
                      DecodingCase{"Utf16LoneSurrogateAndOddByte", "\xFF\xFE\x00\xD8x"s,
                                   "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      DecodingCase{"Utf32LittleEndian", "\xFF\xFE\0\0{\0\0\0"s, "{"},
                      DecodingCase{"Utf32BigEndian", "\0\0\xFE\xFF\0\0\0}"s, "}"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FileManagerTest, FileExistsOnlyForFiles)
{
    Put(Path("f.dat"), "x");
    fs::create_directory(Path("d"));

    EXPECT_TRUE(files.FileExists(Path("f.dat")));
    EXPECT_FALSE(files.FileExists(Path("d")));
    EXPECT_FALSE(files.FileExists(Path("missing.dat")));
    // Six characters of "/f.dat", a null and "x" make 8. Cut at the null, the path would name the
    // existing f.dat and give true, so false shows that the whole path counts.
    EXPECT_FALSE(files.FileExists(directory.Path().native() + std::string("/f.dat\0x", 8)));
    EXPECT_TRUE(logger.Lines().empty());
}

// The destination exists beforehand, so the move must overwrite it and not fail.
TEST_F(FileManagerTest, MoveFileReplacesTheDestination)
{
    Put(Path("a.dat"), "damaged");
    Put(Path("a.dat.bad"), "older damage");

    EXPECT_EQ(files.MoveFile(Path("a.dat"), Path("a.dat.bad")), FileIOResult::OK);

    EXPECT_FALSE(fs::exists(Path("a.dat")));
    EXPECT_EQ(Bytes(Path("a.dat.bad")), "damaged");
}

// The temporary name is the target's path with ".tmp" added. The second call and the one for
// never.dat find nothing to remove, and that counts as OK and is not logged.
TEST_F(FileManagerTest, RemoveInterruptedWriteRemovesOnlyTheTemporaryFile)
{
    Put(Path("a.dat"), "record");
    Put(Path("a.dat.tmp"), "cut sh");

    EXPECT_EQ(files.RemoveInterruptedWrite(Path("a.dat")), FileIOResult::OK);
    EXPECT_EQ(files.RemoveInterruptedWrite(Path("a.dat")), FileIOResult::OK);
    EXPECT_EQ(files.RemoveInterruptedWrite(Path("never.dat")), FileIOResult::OK);

    EXPECT_EQ(Entries(directory.Path()), std::vector<std::string>{"a.dat"});
    EXPECT_EQ(Bytes(Path("a.dat")), "record");
    EXPECT_TRUE(logger.Lines().empty());
}

// Bad arguments are thrown as ArgumentException and not returned as a FileIOResult. Each entry
// pairs a call with the parameter name the exception must carry, so MoveFile has to tell its
// source from its destination.
TEST_F(FileManagerTest, BlankPathsAndAMissingLoggerAreTheCallersFault)
{
    std::string content;
    const std::vector<std::pair<std::function<void()>, const char*>> calls = {
        {[&] { files.WriteFile("", "x", false, true); }, "path"},
        {[&] { files.WriteFile("  \t", "x", false, true); }, "path"},
        {[&] { files.ReadFile(" ", content); }, "path"},
        {[&] { files.FileExists(""); }, "path"},
        {[&] { files.CreateDirectoriesIfNotExistent("\n"); }, "path"},
        {[&] { files.MoveFile(" ", Path("b")); }, "sourcePath"},
        {[&] { files.MoveFile(Path("a"), ""); }, "destinationPath"},
        {[&] { files.RemoveInterruptedWrite(" "); }, "path"},
        {[] { FileManager unused(nullptr); }, "logger"},
    };
    for (const auto& [call, parameter] : calls)
    {
        try
        {
            call();
            // Reached only if the call returned normally; the loop then goes on with the other
            // entries.
            ADD_FAILURE() << "no failure for " << parameter;
        }
        catch (const Utils::ArgumentException& failure)
        {
            EXPECT_EQ(failure.ParamName(), parameter);
        }
    }
}

} // namespace
} // namespace Korvale::Library::Persistency
