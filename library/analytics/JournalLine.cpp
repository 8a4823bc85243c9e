/*
 * Builds one JSON object in a fixed buffer, from the time stamp to the line break. Each member
 * first passes BeginMember, which compares the bytes it needs with Room() before anything is
 * written, so a refused member leaves no fragment behind. NextPiece does the escaping both for
 * measuring a name and for writing, which keeps the two in agreement. Put checks no bounds, so
 * whoever calls it must have made sure of the room.
 */
#include "library/analytics/JournalLine.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace Korvale::Library::Analytics
{
namespace
{

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";
// The longest escape of one byte, \u00XX.
constexpr std::size_t LONGEST_ESCAPE = 6;

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut one).
std::size_t Utf8Length(std::string_view bytes)
{
    const auto byte = [&bytes](std::size_t i)
    {
        return static_cast<unsigned char>(bytes[i]);
    };
    // Reads the first byte unchecked, so `bytes` must not be empty.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
    {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        // After E0 a second byte below A0 would be overlong (under U+0800); after ED one above 9F
        // would be a surrogate, as ED A0 80 is U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        // F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return 0;
    }
    // The size is tested first, so the second byte is read only when it exists.
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
    {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i)
    {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
        {
            return 0;
        }
    }
    return length;
}

// \u0000 to \u001f, for the control characters without a short escape.
constexpr std::array<std::array<char, LONGEST_ESCAPE>, 0x20> CONTROL_ESCAPES = []
{
    constexpr std::string_view HEX = "0123456789abcdef";
    std::array<std::array<char, LONGEST_ESCAPE>, 0x20> escapes{};
    for (std::size_t c = 0; c < escapes.size(); ++c)
    {
        escapes[c] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xF]};
    }
    return escapes;
}();

// What one character of a JSON text is written as, its escape or its own bytes, and how many bytes of
// the text it stands for.
struct Piece
{
    std::string_view text;
    std::size_t consumed = 1;
};

// `rest` must not be empty. The piece's text may be a view into `rest`, so it is valid only as
// long as those bytes are.
Piece NextPiece(std::string_view rest)
{
    Piece piece;
    const auto c = static_cast<unsigned char>(rest.front());
    const auto escaped = [&piece](std::string_view sequence)
    {
        piece.text = sequence;
        return piece;
    };
    switch (c)
    {
    case '"':
        return escaped("\\\"");
    case '\\':
        return escaped("\\\\");
    case '\b':
        return escaped("\\b");
    case '\f':
        return escaped("\\f");
    case '\n':
        return escaped("\\n");
    case '\r':
        return escaped("\\r");
    case '\t':
        return escaped("\\t");
    default:
        break;
    }
    if (c < 0x20)
    {
        return escaped(std::string_view(CONTROL_ESCAPES[c].data(), LONGEST_ESCAPE));
    }
    const std::size_t length = Utf8Length(rest);
    if (length == 0)
    {
        // `consumed` stays 1, so decoding resumes at the very next byte: a character cut to E2 80
        // becomes two replacement characters.
        piece.text = REPLACEMENT;
        return piece;
    }
    piece.text = rest.substr(0, length);
    piece.consumed = length;
    return piece;
}

std::size_t EscapedSize(std::string_view value)
{
    std::size_t size = 0;
    while (!value.empty())
    {
        const Piece piece = NextPiece(value);
        size += piece.text.size();
        value.remove_prefix(piece.consumed);
    }
    return size;
}

} // namespace

// Leaves the outer object open with "time" in it, which is why `depth` starts at 1 and
// `firstMember` at false.
JournalLine::JournalLine()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so the two parts cannot disagree.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> time{};
    const std::size_t stamp = std::strftime(time.data(), time.size(), "%Y-%m-%dT%H:%M:%S", &utc);
    // Padded to three digits: 7 ms is written as .007Z.
    std::snprintf(time.data() + stamp, time.size() - stamp, ".%03dZ", static_cast<int>(milliseconds));
    Put("{\"time\":\"");
    Put(std::string_view(time.data()));
    Put('"');
}

void JournalLine::Text(std::string_view name, std::string_view value)
{
    // Asks for two quotes and an ellipsis, so even a value cut at its first character still ends
    // properly.
    if (BeginMember(name, 2 + ELLIPSIS.size()))
    {
        PutString(value);
    }
}

void JournalLine::Number(std::string_view name, std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters. A number that does not fit is
    // left out whole, since a shortened one would be wrong.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const std::string_view number(digits.data(), static_cast<std::size_t>(end - digits.data()));
    if (BeginMember(name, number.size()))
    {
        Put(number);
    }
}

void JournalLine::OpenObject(std::string_view name)
{
    // BeginMember comes last because it writes the name when it succeeds. Skipped objects are
    // counted so that their CloseObject calls do not close an outer one.
    if (skippedDepth > 0 || depth >= MAX_DEPTH || !BeginMember(name, 2))
    {
        ++skippedDepth;
        // BeginMember marks a lack of room itself; nesting that is too deep has to be marked here.
        cut = cut || depth >= MAX_DEPTH;
        return;
    }
    Put('{');
    ++depth;
    firstMember = true;
}

void JournalLine::CloseObject()
{
    if (skippedDepth > 0)
    {
        --skippedDepth;
        return;
    }
    // The outer object is left for Finish, so a surplus call does nothing.
    if (depth > 1)
    {
        Put('}');
        --depth;
        // The closed object is itself a member, so the next one needs a comma even if the object
        // was empty.
        firstMember = false;
    }
}

// The view points into this line's own buffer and must not outlive it. A second call returns the
// same text, and members added after the first are refused.
std::string_view JournalLine::Finish()
{
    if (!finished)
    {
        skippedDepth = 0;
        for (; depth > 0; --depth)
        {
            Put('}');
        }
        Put('\n');
        finished = true;
    }
    return {text.data(), length};
}

bool JournalLine::BeginMember(std::string_view name, std::size_t valueRoom)
{
    if (skippedDepth > 0 || finished)
    {
        return false;
    }
    // Comma if needed, two quotes, escaped name, colon, value. A text named "type" after another
    // member asks for 1 + 2 + 4 + 1 + 5 = 13 bytes.
    const std::size_t needed = (firstMember ? 0 : 1) + 2 + EscapedSize(name) + 1 + valueRoom;
    if (needed > Room())
    {
        cut = true;
        return false;
    }
    if (!firstMember)
    {
        Put(',');
    }
    firstMember = false;
    PutString(name);
    Put(':');
    return true;
}

void JournalLine::Put(char c)
{
    text[length++] = c;
}

void JournalLine::Put(std::string_view part)
{
    for (const char c : part)
    {
        Put(c);
    }
}

std::size_t JournalLine::Room() const
{
    // A fresh line with its time stamp holds 34 bytes, which leaves 4096 - 34 - 6 = 4056.
    return CAPACITY - length - CLOSING_ROOM;
}

void JournalLine::PutString(std::string_view value)
{
    Put('"');
    while (!value.empty())
    {
        // Only whole pieces are written, so a cut never splits an escape or a UTF-8 character.
        const Piece piece = NextPiece(value);
        // The closing quote always fits, and so does the ellipsis of a cut text.
        if (piece.text.size() + 1 + ELLIPSIS.size() > Room())
        {
            Put(ELLIPSIS);
            cut = true;
            break;
        }
        Put(piece.text);
        value.remove_prefix(piece.consumed);
    }
    Put('"');
}

} // namespace Korvale::Library::Analytics
