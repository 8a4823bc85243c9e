/*
 * Pins the JSON text of the general, level and user records in both directions. Writing is checked
 * by comparing whole strings. Reading runs from tables of cases: a text is read, the record is
 * written out again, and that second text is compared, so defaults, clamping and dropped members
 * all show in one string. A refused document gives no text and one logged error, caught by the
 * logger that the three serializers share. Separate tests cover blank input, which throws instead
 * of logging, and the narrowing of doubles to int.
 */
#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/JsonRecordDocument.h"
#include "common/persistency/model/serializers/json/LevelInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/UserInfoJsonSerializer.h"
#include "library/utils/Exceptions.h"
#include "support/RecordingLogger.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{
namespace
{

using Testing::RecordingLogger;
using Level = RecordingLogger::Level;

// One flag value sets all four booleans. Offsets and volumes keep their defaults, which the writer
// leaves out, so the expected texts for these records name neither.
GeneralPersistentInfo General(int runCount, std::optional<std::string> lastLevelId = std::nullopt,
                              bool flags = false)
{
    GeneralPersistentInfo info;
    info.SetRunCount(runCount);
    info.SetLastLevelId(std::move(lastLevelId));
    info.SetNonSustainedHelpShown(flags);
    info.SetBlindNonSustainedHelpShown(flags);
    info.SetPerfectHelpShown(flags);
    info.SetAskedForReview(flags);
    return info;
}

// Parameters follow the order of the members in the written document. The setters store what they
// get: 5 stars and -1 diamonds reach the writer unchanged, so out-of-range records can be built
// here.
LevelPersistentInfo LevelRecord(bool locked, int stars, int diamonds, bool ns, bool blind, bool perfect,
                                int starts, int finishes)
{
    LevelPersistentInfo info;
    info.SetLocked(locked);
    info.SetStarsCount(stars);
    info.SetDiamondsCount(diamonds);
    info.SetNotSustainedFinished(ns);
    info.SetBlindNotSustainedFinished(blind);
    info.SetPerfectFinished(perfect);
    info.SetStartedCount(starts);
    info.SetFinishedCount(finishes);
    return info;
}

UserPersistentInfo User(bool euOrUnknown)
{
    UserPersistentInfo info;
    info.SetEuOrUnknownLocation(euOrUnknown);
    return info;
}

// GoogleTest builds a new fixture for each test and each parameterised case, so the log starts
// empty and one case's errors cannot show up in another's.
class JsonSerializersTest : public ::testing::Test
{
protected:
    // Declared ahead of the serializers because members are initialised in declaration order and
    // destroyed in reverse: the logger whose address they receive is built before them and
    // outlives them.
    RecordingLogger logger;
    GeneralInfoJsonSerializer general{&logger};
    LevelInfoJsonSerializer level{&logger};
    UserInfoJsonSerializer user{&logger};
};

// A changed member order or an added space fails here, even though a JSON parser would see the
// same values. A blank last level is written as if there were none.
TEST_F(JsonSerializersTest, WritesCompactDocumentsWithMembersInOrder)
{
    // One expected text is spliced from three literals, since a raw literal would take \xC3 as
    // four characters. In its raw part \n is a backslash and an n, the escape the writer must
    // produce for the line feed, while the UTF-8 bytes pass through unescaped.
    const struct
    {
        std::optional<std::string> written;
        const char* expected;
    } cases[] = {
        {general.Serialize(General(3)),
         R"({"version":1,"runCount":3,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false})"},
        {general.Serialize(General(100, "basic_2", true)),
         R"({"version":1,"runCount":100,"lastLevelId":"basic_2","nsHelpShown":true,"blindNSHelpShown":true,"perfectHelpShown":true,"askedForReview":true})"},
        {general.Serialize(General(0, " \t")),
         R"({"version":1,"runCount":0,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false})"},
        {general.Serialize(General(1, "a\"b\\c\n\xC3\xA9")),
         R"({"version":1,"runCount":1,"lastLevelId":"a\"b\\c\n)"
         "\xC3\xA9"
         R"(","nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false})"},
        {level.Serialize(LevelRecord(true, 2, 120, true, false, true, 7, 3)),
         R"({"version":1,"locked":true,"stars":2,"diamonds":120,"nsFinished":true,"blindNSFinished":false,"perfFinished":true,"starts":7,"finishes":3})"},
        // The writer stores the fields as they are; the reader clamps.
        {level.Serialize(LevelRecord(false, 5, -1, false, true, false, 2147483647, -4)),
         R"({"version":1,"locked":false,"stars":5,"diamonds":-1,"nsFinished":false,"blindNSFinished":true,"perfFinished":false,"starts":2147483647,"finishes":-4})"},
        {user.Serialize(User(true)), R"({"version":1,"euOrUnknown":true})"},
        {user.Serialize(User(false)), R"({"version":1,"euOrUnknown":false})"},
    };
    for (const auto& c : cases)
    {
        // ASSERT_TRUE leaves the test at once; going on would dereference an empty optional.
        ASSERT_TRUE(c.written.has_value());
        EXPECT_EQ(*c.written, c.expected);
    }
}

TEST_F(JsonSerializersTest, ATextThatIsNotValidUtf8GivesNoDocument)
{
    // The byte 0xFF occurs nowhere in valid UTF-8. The writer answers such an id with no document,
    // not by throwing or by replacing the byte.
    EXPECT_EQ(general.Serialize(General(1, "level\xFF")), std::nullopt);
}

enum class Kind
{
    General,
    Level,
    User,
};

struct ReadCase
{
    // Also becomes the last part of the test's name, so it must be unique within its instantiation
    // and hold only letters, digits and underscores.
    const char* name;
    Kind kind;
    std::string text;
    // The record read, written again; empty when the document is refused.
    std::string expected;
    // The one error logged; a trailing '*' matches any rest. Empty when nothing is logged.
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ReadCase. Without it a failure would dump the object's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class JsonSerializersReadTest : public JsonSerializersTest, public ::testing::WithParamInterface<ReadCase>
{
protected:
    // Writing the record again turns any kind of record into one comparable string in normal form:
    // members in writing order, unknown ones gone, clamped values in place. A refused document
    // leaves the switch by its break and ends in the nullopt at the bottom.
    std::optional<std::string> ReadAndWrite(Kind kind, std::string_view text)
    {
        switch (kind)
        {
        case Kind::General:
            if (auto read = general.Deserialize(text))
            {
                return general.Serialize(*read);
            }
            break;
        case Kind::Level:
            if (auto read = level.Deserialize(text))
            {
                return level.Serialize(*read);
            }
            break;
        case Kind::User:
            if (auto read = user.Deserialize(text))
            {
                return user.Serialize(*read);
            }
            break;
        }
        return std::nullopt;
    }
};

TEST_P(JsonSerializersReadTest, ReadsClampsOrRefusesWithItsMessage)
{
    const ReadCase& c = GetParam();

    const std::optional<std::string> read = ReadAndWrite(c.kind, c.text);

    // A refused document has no text, and the empty string stands for it in the table; a written
    // document has at least its braces, so the two cannot be confused.
    EXPECT_EQ(read.value_or(""), c.expected);
    const auto errors = logger.Texts(Level::Error);
    // A case without an error must leave the log empty altogether: clamped numbers and ignored
    // members are accepted silently, not with a warning.
    if (c.error.empty())
    {
        EXPECT_TRUE(logger.Lines().empty());
    }
    else if (c.error.back() == '*')
    {
        ASSERT_EQ(errors.size(), 1U);
        // Both sides are cut to the pattern's length without its star. A message shorter than that
        // keeps its full text and simply compares unequal.
        EXPECT_EQ(errors[0].substr(0, c.error.size() - 1), c.error.substr(0, c.error.size() - 1))
            << errors[0];
    }
    else
    {
        // Comparing with a one-element vector checks the number of errors and the exact text
        // together.
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
}

// Opens without a comma and closes the object, so it can only be the tail of a document;
// GeneralWithRunCount puts the comma before it.
constexpr const char* GENERAL_DEFAULT_FLAGS =
    R"("nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false})";

// Gives the text of a general record in which all but the run count is at its default; a last
// level, offsets or volumes are absent because defaults of those are not written.
std::string GeneralWithRunCount(const std::string& runCount)
{
    return R"({"version":1,"runCount":)" + runCount + "," + GENERAL_DEFAULT_FLAGS;
}

// Takes the numbers as text so that the same template can hold 2.7, 1e2 or 4294967298 on the
// reading side and the plain integers expected after it.
std::string LevelWith(const std::string& stars, const std::string& diamonds, const std::string& starts,
                      const std::string& finishes)
{
    return R"({"version":1,"locked":false,"stars":)" + stars + R"(,"diamonds":)" + diamonds +
           R"(,"nsFinished":true,"blindNSFinished":false,"perfFinished":true,"starts":)" + starts +
           R"(,"finishes":)" + finishes + "}";
}

// The object itself is the first level, so depth - 1 arrays go inside it: Nested(16) has 15 and is
// read, Nested(17) has 16 and is refused. The depth must be at least 1, since a negative count
// turns into a huge size_t and std::string throws.
std::string Nested(int depth)
{
    return R"({"version":1,"runCount":1,"deep":)" + std::string(static_cast<std::size_t>(depth - 1), '[') +
           std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
}

// The star leaves the parser's own description open. Besides broken syntax this covers 1e400,
// which no double can hold, whereas -1e300 does fit and gets as far as the clamp.
const std::string GENERAL_PARSE_ERROR = "General info deserialization error - unable to parse JSON: *";

// Version and run count are required; wrongly typed optional members fall back to their defaults.
// 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass both as a run count and as a
// valid version, so it must saturate to 100000 in the one and be refused in the other. A music
// volume of 250 clamps to full and is therefore not written, while an effects volume of -3 becomes
// a written 0.
INSTANTIATE_TEST_SUITE_P(
    General, JsonSerializersReadTest,
    ::testing::Values(
        ReadCase{"OnlyVersionAndRunCount", Kind::General, R"({"version":1,"runCount":7})",
                 GeneralWithRunCount("7"), ""},
        ReadCase{
            "AllMembers", Kind::General,
            R"({"version":1,"runCount":2,"lastLevelId":"basic_3","nsHelpShown":true,"blindNSHelpShown":true,"perfectHelpShown":true,"askedForReview":true})",
            R"({"version":1,"runCount":2,"lastLevelId":"basic_3","nsHelpShown":true,"blindNSHelpShown":true,"perfectHelpShown":true,"askedForReview":true})",
            ""},
        ReadCase{
            "AnyOrderAndUnknownMembers", Kind::General,
            R"({"x":{"y":[1,2]},"askedForReview":true,"runCount":1,"version":1})",
            R"({"version":1,"runCount":1,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":true})",
            ""},
        // A record from before the offsets reads without them (OnlyVersionAndRunCount) and writes them
        // only when they are set; beyond half a second they are clamped.
        ReadCase{
            "TimingOffsets", Kind::General,
            R"({"version":1,"runCount":7,"audioOffsetMs":-40,"visualOffsetMs":12})",
            R"({"version":1,"runCount":7,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false,"audioOffsetMs":-40,"visualOffsetMs":12})",
            ""},
        ReadCase{
            "TimingOffsetsBeyondHalfASecond", Kind::General,
            R"({"version":1,"runCount":7,"audioOffsetMs":900,"visualOffsetMs":-2147483648})",
            R"({"version":1,"runCount":7,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false,"audioOffsetMs":500,"visualOffsetMs":-500})",
            ""},
        ReadCase{"TimingOffsetsOfZeroAreNotWritten", Kind::General,
                 R"({"version":1,"runCount":7,"audioOffsetMs":0,"visualOffsetMs":"5"})",
                 GeneralWithRunCount("7"), ""},
        // Volumes likewise: full volume is not written, a record without them plays at full volume.
        ReadCase{
            "Volumes", Kind::General, R"({"version":1,"runCount":7,"musicVolume":35,"effectsVolume":0})",
            R"({"version":1,"runCount":7,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false,"musicVolume":35,"effectsVolume":0})",
            ""},
        ReadCase{
            "VolumesOutOfRangeAreClamped", Kind::General,
            R"({"version":1,"runCount":7,"musicVolume":250,"effectsVolume":-3})",
            R"({"version":1,"runCount":7,"nsHelpShown":false,"blindNSHelpShown":false,"perfectHelpShown":false,"askedForReview":false,"effectsVolume":0})",
            ""},
        ReadCase{"VolumesOfAnotherTypeAreFull", Kind::General,
                 R"({"version":1,"runCount":7,"musicVolume":"35","effectsVolume":true})",
                 GeneralWithRunCount("7"), ""},
        ReadCase{"RunCountAboveTheMaximum", Kind::General, R"({"version":1,"runCount":100001})",
                 GeneralWithRunCount("100000"), ""},
        ReadCase{"NegativeRunCount", Kind::General, R"({"version":1,"runCount":-5})",
                 GeneralWithRunCount("0"), ""},
        ReadCase{"RunCountWithAFraction", Kind::General, R"({"version":1,"runCount":7.9})",
                 GeneralWithRunCount("7"), ""},
        ReadCase{"RunCountBeyondThe32BitRangeSaturates", Kind::General,
                 R"({"version":1,"runCount":4294967297})", GeneralWithRunCount("100000"), ""},
        ReadCase{"RunCountBeyondThe64BitRangeSaturates", Kind::General,
                 R"({"version":1,"runCount":99999999999999999999999})", GeneralWithRunCount("100000"), ""},
        ReadCase{"HugeNegativeRunCountSaturates", Kind::General, R"({"version":1,"runCount":-1e300})",
                 GeneralWithRunCount("0"), ""},
        ReadCase{"RunCountAsAString", Kind::General, R"({"version":1,"runCount":"5"})", "",
                 "General info deserialization error - unable to retrieve run count."},
        ReadCase{"NoRunCount", Kind::General, R"({"version":1})", "",
                 "General info deserialization error - unable to retrieve run count."},
        ReadCase{"BlankLastLevel", Kind::General, R"({"version":1,"runCount":1,"lastLevelId":"   "})",
                 GeneralWithRunCount("1"), ""},
        ReadCase{"LastLevelOfAnotherType", Kind::General, R"({"version":1,"runCount":1,"lastLevelId":5})",
                 GeneralWithRunCount("1"), ""},
        ReadCase{
            "FlagsOfAnotherTypeAreFalse", Kind::General,
            R"({"version":1,"runCount":1,"nsHelpShown":1,"blindNSHelpShown":"true","perfectHelpShown":null})",
            GeneralWithRunCount("1"), ""},
        ReadCase{"VersionTwo", Kind::General, R"({"version":2,"runCount":1})", "",
                 "General info deserialization error - invalid version."},
        ReadCase{"VersionThatWouldWrapToOne", Kind::General, R"({"version":4294967297,"runCount":1})", "",
                 "General info deserialization error - invalid version."},
        ReadCase{"VersionAsAString", Kind::General, R"({"version":"1","runCount":1})", "",
                 "General info deserialization error - unable to retrieve version."},
        ReadCase{"NotAnObject", Kind::General, "[1,2]", "",
                 "General info deserialization error - unable to retrieve version."},
        ReadCase{"NotJson", Kind::General, "{\"version\":1,", "", GENERAL_PARSE_ERROR},
        ReadCase{"TrailingText", Kind::General, R"({"version":1,"runCount":1} x)", "", GENERAL_PARSE_ERROR},
        ReadCase{"NumberTooLargeForADouble", Kind::General, R"({"version":1,"runCount":1e400})", "",
                 GENERAL_PARSE_ERROR},
        ReadCase{"NestedAsDeepAsAllowed", Kind::General, Nested(16), GeneralWithRunCount("1"), ""},
        ReadCase{
            "NestedTooDeep", Kind::General, Nested(17), "",
            "General info deserialization error - unable to parse JSON: the document is nested deeper than "
            "16 levels"},
        ReadCase{"BracketsInsideStringsDoNotNest", Kind::General,
                 R"({"version":1,"runCount":1,"s":"[[[[[[[[[[[[[[[[[[[[\"[[[["})", GeneralWithRunCount("1"),
                 ""},
        ReadCase{
            "TooLong", Kind::General,
            R"({"version":1,"runCount":1,"pad":")" + std::string(70000, 'x') + "\"}", "",
            "General info deserialization error - unable to parse JSON: the document is longer than 65536 "
            "characters"}),
    [](const auto& info) { return info.param.name; });

// Unlike the general record's flags, locked must be a boolean: 0 refuses the document instead of
// reading as false. Stars are clamped to 0 to 3, diamonds to 0 to 10000 and the two counters to 0
// up to the largest int; 4294967298 stars give 3, not the 2 that 32-bit wrapping would leave. With
// both stars and diamonds of the wrong type only stars is reported, because reading stops at the
// first member that fails.
INSTANTIATE_TEST_SUITE_P(
    Level, JsonSerializersReadTest,
    ::testing::Values(
        ReadCase{"AllMembers", Kind::Level, LevelWith("2", "40", "9", "4"), LevelWith("2", "40", "9", "4"),
                 ""},
        ReadCase{"CountsOutOfRangeAreClamped", Kind::Level, LevelWith("5", "20000", "-1", "-7"),
                 LevelWith("3", "10000", "0", "0"), ""},
        ReadCase{"FractionsAreDropped", Kind::Level, LevelWith("2.7", "-0.5", "3.99", "1e2"),
                 LevelWith("2", "0", "3", "100"), ""},
        ReadCase{"CountsBeyondThe32BitRangeSaturate", Kind::Level,
                 LevelWith("4294967298", "-1e300", "2147483648", "1e20"),
                 LevelWith("3", "0", "2147483647", "2147483647"), ""},
        ReadCase{
            "NoFinishes", Kind::Level,
            R"({"version":1,"locked":false,"stars":1,"diamonds":0,"nsFinished":false,"blindNSFinished":false,"perfFinished":false,"starts":1})",
            "", "Level info deserialization error - unable to retrieve finishes."},
        ReadCase{
            "LockedAsANumber", Kind::Level,
            R"({"version":1,"locked":0,"stars":1,"diamonds":0,"nsFinished":false,"blindNSFinished":false,"perfFinished":false,"starts":1,"finishes":0})",
            "", "Level info deserialization error - unable to retrieve locked."},
        ReadCase{
            "StarsAsAString", Kind::Level,
            R"({"version":1,"locked":false,"stars":"1","diamonds":"x","nsFinished":false,"blindNSFinished":false,"perfFinished":false,"starts":1,"finishes":0})",
            "", "Level info deserialization error - unable to retrieve stars."},
        ReadCase{"VersionTwo", Kind::Level, R"({"version":2})", "",
                 "Level info deserialization error - invalid version."},
        ReadCase{"VersionAsAString", Kind::Level, R"({"version":"1"})", "",
                 "Level info deserialization error - unable to retrieve version."},
        ReadCase{"NotJson", Kind::Level, "{]", "",
                 "Level info deserialization error - unable to parse JSON: *"}),
    [](const auto& info) { return info.param.name; });

// The location is required and must be a JSON boolean: the string "false" is refused, not
// converted.
INSTANTIATE_TEST_SUITE_P(
    User, JsonSerializersReadTest,
    ::testing::Values(ReadCase{"Location", Kind::User, R"({"version":1,"euOrUnknown":false})",
                               R"({"version":1,"euOrUnknown":false})", ""},
                      ReadCase{"NoLocation", Kind::User, R"({"version":1})", "",
                               "User info deserialization error - unable to retrieve location."},
                      ReadCase{"LocationAsAString", Kind::User, R"({"version":1,"euOrUnknown":"false"})", "",
                               "User info deserialization error - unable to retrieve location."},
                      ReadCase{"VersionTwo", Kind::User, R"({"version":2,"euOrUnknown":false})", "",
                               "User info deserialization error - invalid version."},
                      ReadCase{"NoVersion", Kind::User, R"({"euOrUnknown":false})", "",
                               "User info deserialization error - unable to retrieve version."},
                      ReadCase{"NotJson", Kind::User, "nope", "",
                               "User info deserialization error - unable to parse JSON: *"}),
    [](const auto& info) { return info.param.name; });

TEST_F(JsonSerializersTest, ABlankTextIsTheCallersFault)
{
    // In contrast to malformed JSON, which is logged and gives no record, an empty or
    // whitespace-only text throws. The calls are wrapped in std::function because the three
    // serializers are of different types.
    const std::vector<std::function<void()>> calls = {
        [&] { general.Deserialize(""); },
        [&] { level.Deserialize(" "); },
        [&] { user.Deserialize("\n\t"); },
    };
    for (const auto& call : calls)
    {
        try
        {
            call();
            // Reached only if the call returned. It records a failure without leaving the test, so
            // the remaining serializers are still tried; an exception of another type is not
            // caught here and fails the test.
            ADD_FAILURE() << "no failure";
        }
        catch (const Library::Utils::ArgumentException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "textData");
        }
    }
}

// Fractions are cut toward zero, so 41.99 gives 41 and -0.9 gives 0. Values past either end stick
// to that end, infinities included, and NaN gives 0. A plain cast cannot promise this, since
// converting an out-of-range double to int is undefined behaviour.
TEST(JsonRecordDocumentTest, NumbersSaturateToThe32BitRange)
{
    constexpr int MIN = std::numeric_limits<int>::min();
    constexpr int MAX = std::numeric_limits<int>::max();
    const std::pair<double, int> cases[] = {
        {0.0, 0},
        {-0.9, 0},
        {41.99, 41},
        {2147483646.5, 2147483646},
        {2147483647.5, MAX},
        {1e10, MAX},
        {-2147483648.9, MIN},
        {-1e10, MIN},
        {std::numeric_limits<double>::infinity(), MAX},
        {-std::numeric_limits<double>::infinity(), MIN},
        {std::nan(""), 0},
    };
    for (const auto& [value, expected] : cases)
    {
        EXPECT_EQ(JsonRecordDocument::ToInt32Saturated(value), expected) << value;
    }
}

} // namespace
} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
