/*
 * Checks how a form body becomes a typed request. Read encodes the fields, parses the body and
 * hands the form to ReadGameRequest, so the form cases take both steps. The tests cover the choice
 * of the kind, the fields that may be empty or go unread, a table of refused forms and the number
 * parser on its own.
 */
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/Request.h"

namespace server {
namespace {

using server_test::ConfigForm;
using server_test::Fields;
using server_test::GameDataForm;
using server_test::UploadForm;
using server_test::With;

// A form that fails to parse yields the same result type as a refused request, with no request and
// the parser's error, so tests need not know which step refused.
RequestResult Read(const Fields& fields) {
  FormResult form = ParseForm(server_test::Encode(fields));
  return form.form ? ReadGameRequest(*form.form) : RequestResult{std::nullopt, form.error};
}

TEST(GameRequest, SynctypeAndScorePickTheKind) {
  RequestResult config = Read(ConfigForm("7"));
  ASSERT_TRUE(config.request) << config.error;
  EXPECT_EQ(config.request->kind, GameRequest::Kind::kConfig);
  EXPECT_EQ(config.request->app_id, 26);
  EXPECT_EQ(config.request->ver, 7);

  // Both this form and the upload send synctype updatedata; the upload also has a score, and that
  // makes it kUpload.
  RequestResult data = Read(GameDataForm("dev-1"));
  ASSERT_TRUE(data.request) << data.error;
  EXPECT_EQ(data.request->kind, GameRequest::Kind::kGameData);
  EXPECT_EQ(data.request->phone_id, "dev-1");
  EXPECT_EQ(data.request->device.ratio, "480x800");
  EXPECT_EQ(data.request->device.pname, "Pixel 7");
  EXPECT_EQ(data.request->device.emails, "player@example.test");

  RequestResult upload = Read(UploadForm("dev-1", 1234, 5));
  ASSERT_TRUE(upload.request) << upload.error;
  EXPECT_EQ(upload.request->kind, GameRequest::Kind::kUpload);
  EXPECT_EQ(upload.request->upload.score, 1234);
  EXPECT_EQ(upload.request->upload.gems, 5);
  EXPECT_EQ(upload.request->upload.level_stars, "3|2|1");
  EXPECT_EQ(upload.request->upload.level_scores, "900|800|700");
}

TEST(GameRequest, TheDeviceTextsMayBeEmptyAndUnusedFieldsAreIgnored) {
  Fields fields = With(With(GameDataForm("d"), "PName", ""), "Emails", "");
  // GameDataForm has no ver, so With appends it; its text would be refused in a configuration
  // request but is not looked at here.
  fields = With(With(fields, "Ratio", ""), "ver", "not read here");
  RequestResult result = Read(fields);
  ASSERT_TRUE(result.request) << result.error;
  EXPECT_EQ(result.request->device.pname, "");
}

TEST(GameRequest, RefusesMissingMalformedAndOversizedFields) {
  // Each text is one character past its cap, the shortest length that must fail.
  const std::string long_id(kMaxPhoneId + 1, 'a');
  const std::string long_name(kMaxPName + 1, 'n');
  const std::string long_level(kMaxLevelString + 1, '1');
  // Each row alters one field of a form that is otherwise accepted, so that field is the cause of
  // the refusal. A null value removes the field, while an empty string keeps it without content.
  // 2147483648 is one past the 32-bit maximum. The broken PName bytes are a lead byte alone, an
  // overlong form of '/', the surrogate U+D800 and the control U+0085.
  const struct {
    Fields fields;
    const char* why;
  } kCases[] = {
      {With(ConfigForm(), "synctype", nullptr), "no synctype"},
      {With(ConfigForm(), "synctype", "BrandData"), "an unknown synctype"},
      {With(ConfigForm(), "appId", nullptr), "no appId"},
      {With(ConfigForm(), "appId", "26.0"), "appId not an integer"},
      {With(ConfigForm(), "appId", " 26"), "appId with a space"},
      {With(ConfigForm(), "appId", "+26"), "appId with a plus sign"},
      {With(ConfigForm(), "appId", "2147483648"), "appId past 32 bits"},
      {With(ConfigForm(), "appId", "99999999999999999999"), "appId past 64 bits"},
      {With(ConfigForm(), "appId", ""), "appId empty"},
      {With(ConfigForm(), "appId", "-"), "appId only a sign"},
      {With(ConfigForm(), "phoneType", "windows"), "an unknown phoneType"},
      {With(ConfigForm(), "phoneType", nullptr), "no phoneType"},
      {With(ConfigForm(), "ver", nullptr), "no ver"},
      {With(ConfigForm(), "ver", "1e3"), "ver not decimal"},
      {With(GameDataForm("d"), "phoneId", nullptr), "no phoneId"},
      {With(GameDataForm("d"), "phoneId", ""), "an empty phoneId"},
      {With(GameDataForm("d"), "phoneId", long_id.c_str()), "phoneId past its cap"},
      {With(GameDataForm("d"), "phoneId", "a\tb"), "phoneId with a control character"},
      {With(GameDataForm("d"), "PName", long_name.c_str()), "PName past its cap"},
      {With(GameDataForm("d"), "PName", "a\nb"), "PName with a line end"},
      {With(GameDataForm("d"), "PName", "\xC3"), "PName of cut UTF-8"},
      {With(GameDataForm("d"), "PName", "\xC0\xAF"), "PName of overlong UTF-8"},
      {With(GameDataForm("d"), "PName", "\xED\xA0\x80"), "PName with a surrogate"},
      {With(GameDataForm("d"), "PName", "\xC2\x85"), "PName with a C1 control"},
      {With(GameDataForm("d"), "Emails", "\x7f"), "Emails with DEL"},
      {With(GameDataForm("d"), "Emails", nullptr), "no Emails"},
      {With(GameDataForm("d"), "Ratio", "480*800"), "Ratio of other characters"},
      {With(GameDataForm("d"), "Ratio", nullptr), "no Ratio"},
      {With(UploadForm("d", 1, 1), "gems", nullptr), "an upload without gems"},
      {With(UploadForm("d", 1, 1), "gems", "-1"), "negative gems"},
      {With(UploadForm("d", 1, 1), "score", "-5"), "a negative score"},
      {With(UploadForm("d", 1, 1), "score", ""), "an empty score"},
      {With(UploadForm("d", 1, 1), "score", "12abc"), "a score with letters"},
      {With(UploadForm("d", 1, 1), "lStarString", nullptr), "an upload without lStarString"},
      {With(UploadForm("d", 1, 1), "lScoreString", "1;2"), "lScoreString of other characters"},
      {With(UploadForm("d", 1, 1), "lScoreString", long_level.c_str()),
       "a level string past its cap"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    RequestResult result = Read(c.fields);
    EXPECT_FALSE(result.request);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(GameRequest, DecimalNumbersTakeTheirWholeRange) {
  // Both bounds are inclusive, here at the two ends of the 32-bit range.
  EXPECT_EQ(ParseDecimal("2147483647", 0, 2147483647), 2147483647);
  EXPECT_EQ(ParseDecimal("-2147483648", -2147483648LL, 0), -2147483648LL);
  EXPECT_EQ(ParseDecimal("0007", 0, 10), 7);
  // This fits in 64 bits but exceeds the given maximum, so it is refused, not clamped.
  EXPECT_EQ(ParseDecimal("9999999999", 0, 2147483647), std::nullopt);
  // The range applies to the value 0, so the minus sign alone is no reason to refuse.
  EXPECT_EQ(ParseDecimal("-0", 0, 1), 0);
}

}  // namespace
}  // namespace server
