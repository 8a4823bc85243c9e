/*
 * Checks the exception classes and the argument assertions built on them. The first two tests
 * throw each class and read its message and parameter name through a base class. The rest pass
 * missing, destroyed, empty and blank arguments to the assertions through ExpectFailure, which is
 * given the exception type, the action, the message and the parameter name, and each refusal is
 * paired with arguments that must pass.
 */
#include "library/utils/ExceptionUtils.h"

#include "library/utils/Exceptions.h"
#include "support/ExpectFailure.h"
#include "support/TestScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

using namespace Korvale::Library::Utils;

TEST(Exceptions, CarryTheirMessagesAndParameterNames)
{
    struct Case
    {
        // Wrapping the throw in a function lets the table hold failures of different types, each
        // raised when its row is run.
        std::function<void()> raise;
        std::string message;
        std::string paramName;
    };
    // Mind the argument order: ArgumentException takes the message first, while the null and
    // out-of-range classes take the parameter name first. With the name alone they fall back on a
    // default message.
    const Case cases[] = {
        {[] { throw ArgumentException(); }, "Value does not fall within the expected range.", ""},
        {[] { throw ArgumentException("Bad value.", "value"); }, "Bad value.", "value"},
        {[] { throw ArgumentNullException("source"); }, "Value cannot be null.", "source"},
        {[] { throw ArgumentNullException("source", "No source."); }, "No source.", "source"},
        {[] { throw ArgumentOutOfRangeException("index"); },
         "Specified argument was out of the range of valid values.", "index"},
        {[] { throw ArgumentOutOfRangeException("index", "Too far."); }, "Too far.", "index"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const ArgumentException& failure)
        {
            // The expected value is a std::string, so this compares the text and not two pointers.
            EXPECT_EQ(failure.what(), c.message);
            EXPECT_EQ(failure.Message(), c.message);
            EXPECT_EQ(failure.ParamName(), c.paramName);
        }
    }
}

TEST(Exceptions, OtherFailuresKeepTheirMessagesAndAllAreExceptions)
{
    struct Case
    {
        std::function<void()> raise;
        std::string message;
    };
    const Case cases[] = {
        {[] { throw InvalidOperationException("Not now."); }, "Not now."},
        {[] { throw IndexOutOfRangeException("Index 3."); }, "Index 3."},
        {[] { throw NotImplementedException(); }, "The method or operation is not implemented."},
        {[] { throw KeyNotFoundException(); }, "The given key was not present in the dictionary."},
        {[] { throw ArgumentNullException("x"); }, "Value cannot be null."},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const Exception& failure)
        {
            EXPECT_EQ(failure.Message(), c.message);
        }
    }
    // Callers that know nothing of the library can still catch its failures as standard
    // exceptions.
    EXPECT_THROW(throw ArgumentOutOfRangeException("x"), std::exception);
}

using Korvale::Testing::ExpectFailure;

TEST(ExceptionUtils, MissingArgumentsAreArgumentNullFailures)
{
    // A typed pointer, because a bare nullptr has no pointee type.
    const int* none = nullptr;
    const int value = 1;
    ExpectFailure<ArgumentNullException>([&] { ExceptionUtils::AssertArgumentNotNull(none, "arg"); },
                                         "Value cannot be null.", "arg");
    // An empty smart pointer and an empty function count as null too, although neither is a raw
    // pointer.
    ExpectFailure<ArgumentNullException>(
        [] { ExceptionUtils::AssertArgumentNotNull(std::shared_ptr<int>(), "arg"); }, "Value cannot be null.",
        "arg");
    ExpectFailure<ArgumentNullException>(
        [] { ExceptionUtils::AssertArgumentNotNull(std::function<void()>(), "arg"); },
        "Value cannot be null.", "arg");
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNull(&value, "arg"));
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNull(std::make_shared<int>(1), "arg"));
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNull(std::function<void()>([] {}), "arg"));
}

TEST(ExceptionUtils, ADestroyedSceneObjectCountsAsMissing)
{
    Korvale::Testing::TestScene scene;
    Korvale::Engine::SceneObject& object = scene.CreateObject("Object");
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNull(&object, "arg"));
    // The address stays non-null after this, so the failure that follows comes from the object's
    // destroyed state and not from a pointer comparison.
    object.Destroy();
    ExpectFailure<ArgumentNullException>([&] { ExceptionUtils::AssertArgumentNotNull(&object, "arg"); },
                                         "Value cannot be null.", "arg");
    // A null pointer of the same type must be caught before the object is asked about its state.
    const Korvale::Engine::SceneObject* none = nullptr;
    ExpectFailure<ArgumentNullException>([&] { ExceptionUtils::AssertArgumentNotNull(none, "arg"); },
                                         "Value cannot be null.", "arg");
}

TEST(ExceptionUtils, EmptyAndBlankStrings)
{
    const std::string* none = nullptr;
    const std::string empty;
    const std::string blank = " \t\n";
    // One visible character is enough; the spaces around it do not matter.
    const std::string text = " a ";
    const std::string emptyMessage = "Argument cannot be null or empty.";
    const std::string blankMessage = "Argument cannot be null or whitespace.";

    // For strings a null pointer is reported with the same message as an empty one, not with
    // "Value cannot be null." The assertion accepts a pointer or the string itself, and null can
    // arrive in the first form alone.
    ExpectFailure<ArgumentException>([&] { ExceptionUtils::AssertArgumentNotNullOrEmpty(none, "arg"); },
                                     emptyMessage, "arg");
    ExpectFailure<ArgumentException>([&] { ExceptionUtils::AssertArgumentNotNullOrEmpty(&empty, "arg"); },
                                     emptyMessage, "arg");
    ExpectFailure<ArgumentException>([&] { ExceptionUtils::AssertArgumentNotNullOrEmpty(empty, "arg"); },
                                     emptyMessage, "arg");
    // This assertion looks at the length only, so whitespace passes here and is refused by the
    // stricter one below.
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNullOrEmpty(blank, "arg"));

    // The whitespace assertion covers the weaker checks as well: null, empty and blank all give
    // its single message.
    for (const std::string* argument : {none, &empty, &blank})
    {
        ExpectFailure<ArgumentException>(
            [&] { ExceptionUtils::AssertArgumentNotNullOrWhitespace(argument, "arg"); }, blankMessage, "arg");
    }
    ExpectFailure<ArgumentException>([&] { ExceptionUtils::AssertArgumentNotNullOrWhitespace(blank, "arg"); },
                                     blankMessage, "arg");
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNullOrWhitespace(&text, "arg"));
    EXPECT_NO_THROW(ExceptionUtils::AssertArgumentNotNullOrWhitespace(text, "arg"));
}

} // namespace
