// The stand-ins the web build puts where libc++ 13 falls short, checked in the browser's runtime
// (node): floating-point to_chars and from_chars give the texts and values the desktop's library
// gives, and bit_cast keeps the bits. Prints "N passed, M failed" and fails when any failed.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace
{

// Both counts are shared by the checks below; main prints them and turns `failed` into the exit
// status.
int passed = 0;
int failed = 0;

// Passing checks are only counted, so a failing one stands out in the output. The caller builds
// `what` either way.
void Check(bool condition, const std::string& what)
{
    if (condition)
    {
        ++passed;
        return;
    }
    ++failed;
    std::printf("not ok - %s\n", what.c_str());
}

// to_chars writes no terminating zero, so the string is cut at result.ptr. The "<error>" text
// equals none of the expected texts, so a failed conversion fails its check.
template <class T> std::string Shortest(T value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc{} ? std::string(text, result.ptr) : std::string("<error>");
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc{} ? std::string(text, result.ptr) : std::string("<error>");
}

void ShortestTexts()
{
    // The shorter notation wins: 100000 takes six characters but "1e+05" five, while 123456 would
    // grow to "1.23456e+05". Exponents have at least two digits, hence "1e-07". Comparing texts
    // also catches a lost sign on -0.0, which compares equal to 0.0 as a number.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e21, "1e+21"},
        {100000, "1e+05"},
        {123456, "123456"},
        {1e-7, "1e-07"},
        {0.3, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& c : cases)
    {
        Check(Shortest(c.value) == c.text,
              "to_chars(" + std::string(c.text) + ") gives " + Shortest(c.value));
    }
    // Widened to a double first, 0.1F would print as 0.10000000149011612.
    Check(Shortest(0.1F) == "0.1", "a float's shortest text is a float's: " + Shortest(0.1F));
    Check(Shortest(std::numeric_limits<double>::infinity()) == "inf", "infinity");
    for (const double value : {0.1, 1.0 / 3.0, 6.02214076e23, 5e-324, 1.7976931348623157e308})
    {
        // Starts at zero, which is none of the values, so a failed read cannot pass. The list
        // includes the smallest subnormal and the largest finite double.
        double back = 0;
        const std::string text = Shortest(value);
        std::from_chars(text.data(), text.data() + text.size(), back);
        Check(back == value, "the shortest text reads back as the same value: " + text);
    }
}

void FixedTexts()
{
    Check(Fixed(1.0 / 3.0, 3) == "0.333", "three decimals: " + Fixed(1.0 / 3.0, 3));
    // 2.5 is exact in binary, so this is a true tie: to even gives 2, away from zero would give 3.
    Check(Fixed(2.5, 0) == "2", "no decimals rounds to even: " + Fixed(2.5, 0));
    // "1234.5" needs six characters and only three are there.
    char tiny[3];
    Check(std::to_chars(tiny, tiny + sizeof tiny, 1234.5, std::chars_format::fixed, 1).ec ==
              std::errc::value_too_large,
          "a text that does not fit is refused");
}

void ReadNumbers()
{
    // from_chars takes a minus sign but neither a plus sign nor leading blanks. In "-0.25x" it
    // stops at the x, after five characters.
    const struct
    {
        std::string_view text;
        bool ok;
        double value;
        std::size_t used;
    } cases[] = {
        {"1.5", true, 1.5, 3}, {"-0.25x", true, -0.25, 5}, {"+1", false, 0, 0},
        {" 1", false, 0, 0},   {"abc", false, 0, 0},       {"", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        double value = 0;
        const auto result = std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
        const bool ok = result.ec == std::errc{};
        Check(ok == c.ok, "from_chars(\"" + std::string(c.text) + "\") succeeds as the standard says");
        if (ok && c.ok)
        {
            Check(value == c.value && static_cast<std::size_t>(result.ptr - c.text.data()) == c.used,
                  "from_chars(\"" + std::string(c.text) + "\") reads the number and stops after it");
        }
    }
    // "1e999" is a well-formed number beyond a double's range, so the error differs from the one
    // for text that is no number.
    double huge = 0;
    const std::string_view tooLarge = "1e999";
    Check(std::from_chars(tooLarge.data(), tooLarge.data() + tooLarge.size(), huge).ec ==
              std::errc::result_out_of_range,
          "a number out of range is refused");
}

void BitCast()
{
    // 1.0F has sign 0, stored exponent 127 and an empty fraction: 127 shifted left by 23 is
    // 0x3F800000.
    Check(std::bit_cast<std::uint32_t>(1.0F) == 0x3F800000U, "bit_cast keeps a float's bits");
    Check(std::bit_cast<float>(0xC0000000U) == -2.0F, "bit_cast back");
}

} // namespace

int main()
{
    ShortestTexts();
    FixedTexts();
    ReadNumbers();
    BitCast();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
