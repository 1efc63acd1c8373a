// The one writer of the timeline document, in its two forms: the plain `timeline` request's
// entries and policy, and the host's request's, which adds the kind, the pictures and the
// snapshot's problem. Dates are written as the entries' own documents write them.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "contract/AnswerWriter.hpp"

namespace {

using Json = nlohmann::ordered_json;
using contract::ReloadPolicy;
using contract::TimelineForm;

contract::TimelineAnswer twoEntries() {
    contract::TimelineAnswer answer;
    answer.kind = "QuellinRouteWidget";
    // An ordered_json keeps members in the order given here, which the exact text comparison
    // relies on.
    const Json snapshot{{"updatedAt", 787'499'970.5}, {"status", "Spoofing"}, {"progress", 0.35}};
    contract::AnsweredPicture picture;
    picture.family = contract::WidgetFamily::accessoryInline;
    picture.scheme = contract::ColorScheme::dark;
    picture.file = "/p/entry0-accessoryInline-dark.png";
    picture.width = 234;
    picture.height = 26;
    picture.scale = 2;
    answer.entries = {{foundation::Date{787'500'000}, snapshot, {picture}},
                      {foundation::Date{787'500'090.5}, snapshot, {picture}}};
    answer.reloadPolicy = ReloadPolicy::after(foundation::Date{787'500'900});
    return answer;
}

// The answer does carry a kind and pictures, so comparing the whole text fails if either slips
// into this form.
TEST(AnswerWriterTest, ThePlainFormHasTheEntriesAndThePolicyAlone) {
    EXPECT_EQ(
        contract::timelineAnswerDocument(twoEntries(), TimelineForm::plain),
        R"({"entries":[)"
        R"({"date":787500000,"snapshot":{"updatedAt":787499970.5,"status":"Spoofing","progress":0.35}},)"
        R"({"date":787500090.5,"snapshot":{"updatedAt":787499970.5,"status":"Spoofing","progress":0.35}}],)"
        R"("reloadAfter":787500900})");
}

TEST(AnswerWriterTest, TheFormWithPicturesAddsTheKindThePicturesAndTheProblem) {
    contract::TimelineAnswer answer = twoEntries();
    answer.snapshotProblem =
        foundation::ReadingProblem{foundation::ReadingProblem::Reason::tooLarge,
                                   "too large",
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   20000};
    // No form is passed, so this is the default one. Parsing into ordered_json keeps the written
    // order, which the list of members below checks.
    const Json document = Json::parse(contract::timelineAnswerDocument(answer));
    std::vector<std::string> members;
    for (const auto& [key, value] : document.items()) members.push_back(key);
    EXPECT_EQ(members,
              (std::vector<std::string>{"kind", "entries", "reloadAfter", "snapshotProblem"}));
    EXPECT_EQ(document["kind"], "QuellinRouteWidget");
    const Json& entry = document["entries"][1];
    EXPECT_EQ(entry["date"], 787'500'090.5);
    EXPECT_EQ(entry["snapshot"], answer.entries[1].snapshot) << "members in the order written";
    EXPECT_EQ(entry["pictures"][0]["family"], "accessoryInline");
    EXPECT_EQ(entry["pictures"][0]["scheme"], "dark");
    // The three fields left as nullopt must be absent, not null: an extra member would make the
    // objects unequal.
    EXPECT_EQ(document["snapshotProblem"],
              (Json{{"reason", "tooLarge"}, {"message", "too large"}, {"size", 20000}}));

    // With no problem the member is still expected, as null; reading a key through a const Json
    // requires that the key exists.
    answer.snapshotProblem.reset();
    answer.entries[0].snapshot = nullptr;
    const Json without = Json::parse(contract::timelineAnswerDocument(answer));
    EXPECT_TRUE(without["snapshotProblem"].is_null());
    EXPECT_TRUE(without["entries"][0]["snapshot"].is_null()) << "an entry without JSON form";
}

// Comparing dump() output shows the JSON type as well as the value: a date is a bare number,
// without ".0" on a whole second, while a name keeps its quotes.
TEST(AnswerWriterTest, AReloadPolicyIsADateOrItsName) {
    struct Case {
        const char* name;
        ReloadPolicy policy;
        const char* written;
    };
    const Case cases[] = {
        {"after a whole second", ReloadPolicy::after(foundation::Date{787'500'900}), "787500900"},
        {"after a fraction", ReloadPolicy::after(foundation::Date{787'500'900.25}), "787500900.25"},
        {"before 2001", ReloadPolicy::after(foundation::Date{-1.5}), "-1.5"},
        {"at the end", ReloadPolicy::atEnd(), "\"atEnd\""},
        {"never", ReloadPolicy::never(), "\"never\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contract::reloadPolicyDocument(c.policy).dump(), c.written) << c.name;
}

}  // namespace
