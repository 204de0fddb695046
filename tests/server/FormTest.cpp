/*
 * Fixes the rules of ParseForm: how escapes are decoded, which bodies are refused and where each
 * limit lies. A result holds either a form or an error text, and any malformed part refuses the
 * whole body.
 */
#include <gtest/gtest.h>

#include "server/Form.h"

namespace server {
namespace {

TEST(Form, DecodesEscapesAndPlusAndKeepsTheFieldOrder) {
  // Both "%20" and "+" give a space, so a real plus has to be sent as "%2b". The escapes %C3%A9
  // become two bytes, which UTF-8 reads as one letter.
  FormResult result = ParseForm("b=x%20y+z&a=%C3%A9%2b&c=");
  ASSERT_TRUE(result.form) << result.error;
  const auto& fields = result.form->fields;
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"b", "x y z"}));
  EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"a", "\xC3\xA9+"}));
  EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"c", ""}));
  // Find points into the form's own fields, so the pointer must not be used after the form is
  // gone.
  EXPECT_EQ(result.form->Find("c"), &fields[2].second);
  EXPECT_EQ(result.form->Find("d"), nullptr);
}

TEST(Form, AnEmptyBodyHasNoFields) {
  FormResult result = ParseForm("");
  ASSERT_TRUE(result.form);
  EXPECT_TRUE(result.form->fields.empty());
}

TEST(Form, RefusesMalformedBodies) {
  const struct {
    const char* body;
    const char* why;
  } kCases[] = {
      {"a=1&", "a trailing separator"},
      {"&a=1", "a leading separator"},
      {"a=1&&b=2", "an empty pair"},
      {"a", "a pair without ="},
      {"=1", "an empty name"},
      {"a=%", "a cut escape"},
      {"a=%4", "a half escape"},
      {"a=%g0", "a non-hex escape"},
      {"a%=1", "an escape cut by ="},
      {"a=1&a=2", "a repeated name"},
      {"a=1&%61=2", "a name repeated through an escape"},
      {"a.b=1", "a dot in a name"},
      {"a%00=1", "a NUL in a name"},
      {"a+b=1", "a space in a name"},
  };
  // Names are compared after decoding: "%61" is "a", so "a=1&%61=2" repeats a name.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    FormResult result = ParseForm(c.body);
    EXPECT_FALSE(result.form);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(Form, EveryLimitRefusesOneByteOrFieldPastIt) {
  // In order, the limits are 64 bytes of body, 3 fields, 4 bytes of name and 8 bytes of value.
  FormLimits limits{64, 3, 4, 8};
  EXPECT_TRUE(ParseForm("abcd=12345678", limits).form);
  EXPECT_FALSE(ParseForm("abcde=1", limits).form) << "name past its cap";
  EXPECT_FALSE(ParseForm("a=123456789", limits).form) << "value past its cap";
  // Eight escapes take 24 bytes on the wire but decode to "12345678", exactly the 8 allowed.
  EXPECT_TRUE(ParseForm("a=%31%32%33%34%35%36%37%38", limits).form)
      << "the value cap counts decoded bytes";
  EXPECT_TRUE(ParseForm("a=1&b=2&c=3", limits).form);
  EXPECT_FALSE(ParseForm("a=1&b=2&c=3&d=4", limits).form) << "one field too many";
  std::string body = "a=" + std::string(62, 'x');
  EXPECT_EQ(body.size(), 64u);
  // The value cap is raised to 100 here, so the 65th byte can be refused by the body cap alone.
  EXPECT_TRUE(ParseForm(body, {64, 3, 4, 100}).form);
  EXPECT_FALSE(ParseForm(body + "x", {64, 3, 4, 100}).form) << "body past its cap";
}

}  // namespace
}  // namespace server
