/*
 * Checks how lxhLangEnv() turns NLS_LANG and the other NLS variables into a handle in its
 * required, strict and lenient modes. The result is remembered within the process, so each test
 * runs in a new process and sets its variables before the first call.
 */
#include "tests/nls/env/installation.h"

namespace vornik::test {
namespace {

TEST(Environment, WithoutNlsLangOnlyTheLenientModeAnswers) {
  in_new_process([] {
    const Variable currency("NLS_CURRENCY", "Kr");
    Nls nls;
    lxhnd handle{};
    // A missing NLS_LANG gives no handle in these two modes but is no error, so the status stays
    // OK.
    EXPECT_EQ(lxhLangEnv(&handle, LX_ENV_REQUIRED, nls), nullptr);
    EXPECT_EQ(lxhLangEnv(&handle, LX_ENV_STRICT, nls), nullptr);
    EXPECT_EQ(nls->status, LX_STATUS_OK);
    ASSERT_EQ(lxhLangEnv(&handle, LX_ENV_LENIENT, nls), &handle);
    EXPECT_EQ(nls.item(handle, LX_ITEM_LANGUAGE), "AMERICAN");
    EXPECT_EQ(nls.item(handle, LX_ITEM_CURRENCY), "Kr");
  });
}

TEST(Environment, AStrictFailureIsRemembered) {
  in_new_process([] {
    Nls nls;
    lxhnd handle;
    // The first value has an unknown language and a known territory. The second would be valid,
    // but the outcome of the first is remembered: strict mode fails again, and lenient mode still
    // gives AMERICAN with the territory FRANCE.
    for (const char* value : {"KLINGON_FRANCE", "FRENCH"}) {
      const Variable language("NLS_LANG", value);
      EXPECT_EQ(lxhLangEnv(&handle, LX_ENV_STRICT, nls), nullptr);
      EXPECT_EQ(nls->status, LX_STATUS_NO_LANGUAGE);
      ASSERT_NE(lxhLangEnv(&handle, LX_ENV_LENIENT, nls), nullptr);
      EXPECT_EQ(nls.item(handle, LX_ITEM_LANGUAGE) + nls.item(handle, LX_ITEM_TERRITORY), "AMERICANFRANCE");
    }
  });
}

TEST(Environment, VariablesApplyInOrderAndBadOnesAreIgnored) {
  in_new_process([] {
    // Both currency variables set item 121 and the later one wins, so it is "d". "11" names the
    // same character twice and is ignored, which leaves the German ",.". NLS_DISPLAY is split at
    // the underscore into items 82 and 83.
    const Variable variables[] = {
        {"NLS_LANG", "GERMAN"},      {"NLS_CALENDAR", "Persian"}, {"NLS_DATE_FORMAT", "YYYY"},
        {"NLS_UNION_CURRENCY", "u"}, {"NLS_DUAL_CURRENCY", "d"},  {"NLS_NUMERIC_CHARACTERS", "11"},
        {"NLS_SORT", "french_ci"},   {"NLS_COMP", "Linguistic"},  {"NLS_DISPLAY", "Hebrew_rtl"}};
    Nls nls;
    lxhnd handle;
    ASSERT_NE(lxhLangEnv(&handle, LX_ENV_STRICT, nls), nullptr);
    for (const auto& [item, text] : std::map<u32, std::string>{{81, "Persian"},
                                                               {76, "YYYY"},
                                                               {121, "d"},
                                                               {71, ",."},
                                                               {80, "FRENCH_CI"},
                                                               {119, "LINGUISTIC"},
                                                               {82, "Hebrew"},
                                                               {83, "RTL"}})
      EXPECT_EQ(nls.item(handle, item), text);
  });
}

TEST(Environment, TheCachedHandleIsCheckedAgainstTheCallersTable) {
  in_new_process([] {
    const Variable language("NLS_LANG", "GERMAN");
    lxhnd handle;
    PrivateTable first;
    PrivateTable second;
    ASSERT_NE(lxhLangEnv(&handle, LX_ENV_REQUIRED, &first.area), nullptr);
    ASSERT_NE(lxhLangEnv(&handle, LX_ENV_REQUIRED, &second.area), nullptr);
    // The remembered handle must be tied to the second table and its territory loaded there,
    // because a handle's numbers are looked up in the table of its area.
    EXPECT_EQ(handle.area, &second.area);
    EXPECT_NE(second.area.table[handle.territory], nullptr);

    // Set after the first two tables have been used, so only the third goes without data files.
    // Required mode then refuses, while lenient mode still answers with a handle.
    const Variable no_data("VOR_NLS10", "/nowhere");
    PrivateTable built_in;
    EXPECT_EQ(lxhLangEnv(&handle, LX_ENV_REQUIRED, &built_in.area), nullptr);
    ASSERT_NE(lxhLangEnv(&handle, LX_ENV_LENIENT, &built_in.area), nullptr);
    EXPECT_EQ(handle.charset, 3);
  });
}

}  // namespace
}  // namespace vornik::test
