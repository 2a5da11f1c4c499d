// The languages that are shipped, and with them their territories. Adding a language is one row at the end.
#pragma once

#include <array>
#include <string_view>

namespace vornik::nlsdata {

// A row is filled in by position, so the fields must stay in the order of the table's columns, and
// a pointer left out at the end would be null. A row put in between renumbers those after it. The
// assertions below the table notice that only up to CANTONESE: a row inserted right behind it
// compiles, and ESTONIAN moves from 44 to 45.
struct ShippedLocale {
  // The assertions compare this with a literal at compile time, which a string_view does by its
  // characters; a const char* would compare addresses.
  std::string_view language;
  // Different in every row, and not always a code of the language: CA is CATALAN, so the two
  // Canadian rows have CAE and CAF.
  const char* abbreviation;
  // Carries a script or a region where the bare language isn't enough: zh_Hans and zh_Hant differ
  // by script, and pt alone is the Brazilian row's, so PORTUGUESE has pt_PT. AMERICAN and ENGLISH
  // both have en and are told apart by the region.
  const char* cldr_language;  // where CLDR has the language's names
  // territory_object() also stores it as the territory's abbreviation, except for the default id,
  // which takes its texts from kAmericaTexts. Rows of one territory repeat it: ES for SPANISH and
  // CATALAN, CA for both Canadian rows.
  const char* cldr_region;    // with which it has the territory's conventions
  // Becomes the name of the territory's object and opens the message when a text is too long. It
  // isn't unique, since SPAIN and CANADA come twice, so the id has to tell such objects apart.
  std::string_view territory;
  // The euro sign matters even where the euro isn't used, since add_currencies() gives it to
  // members of the European Union as their second currency. SWEDEN and DENMARK therefore need a
  // set such as ISO-8859-15, while NORWAY manages with ISO-8859-1, which lacks the sign.
  std::string_view charset;  // holds the names, the formats and the currency symbols
  // Yes comes before no and both have the same type, so a swapped pair compiles unnoticed.
  const char* yes;
  const char* no;
};

// A language's id is its row's number, from 1. Languages that share a territory each get a variant of it.
// clang-format off
inline constexpr auto kShippedLocales = std::to_array<ShippedLocale>({
  {"AMERICAN",             "US",  "en",      "US", "AMERICA",        "US7ASCII",     "yes",   "no"},
  {"ENGLISH",              "EN",  "en",      "GB", "UNITED KINGDOM", "ISO-8859-1",   "yes",   "no"},
  {"GERMAN",               "DE",  "de",      "DE", "GERMANY",        "ISO-8859-15",  "ja",    "nein"},
  {"FRENCH",               "FR",  "fr",      "FR", "FRANCE",         "ISO-8859-15",  "oui",   "non"},
  {"SPANISH",              "ES",  "es",      "ES", "SPAIN",          "ISO-8859-15",  "sí",    "no"},
  {"ITALIAN",              "IT",  "it",      "IT", "ITALY",          "ISO-8859-15",  "sì",    "no"},
  {"DUTCH",                "NL",  "nl",      "NL", "NETHERLANDS",    "ISO-8859-15",  "ja",    "nee"},
  {"PORTUGUESE",           "PT",  "pt_PT",   "PT", "PORTUGAL",       "ISO-8859-15",  "sim",   "não"},
  {"SWEDISH",              "SV",  "sv",      "SE", "SWEDEN",         "ISO-8859-15",  "ja",    "nej"},
  {"DANISH",               "DA",  "da",      "DK", "DENMARK",        "ISO-8859-15",  "ja",    "nej"},
  {"NORWEGIAN",            "NO",  "no",      "NO", "NORWAY",         "ISO-8859-1",   "ja",    "nei"},
  {"FINNISH",              "FI",  "fi",      "FI", "FINLAND",        "ISO-8859-15",  "kyllä", "ei"},
  {"ICELANDIC",            "IS",  "is",      "IS", "ICELAND",        "ISO-8859-1",   "já",    "nei"},
  {"CZECH",                "CS",  "cs",      "CZ", "CZECHIA",        "WINDOWS-1250", "ano",   "ne"},
  {"SLOVAK",               "SK",  "sk",      "SK", "SLOVAKIA",       "WINDOWS-1250", "áno",   "nie"},
  {"POLISH",               "PL",  "pl",      "PL", "POLAND",         "WINDOWS-1250", "tak",   "nie"},
  {"HUNGARIAN",            "HU",  "hu",      "HU", "HUNGARY",        "WINDOWS-1250", "igen",  "nem"},
  {"CROATIAN",             "HR",  "hr",      "HR", "CROATIA",        "WINDOWS-1250", "da",    "ne"},
  {"SLOVENIAN",            "SL",  "sl",      "SI", "SLOVENIA",       "WINDOWS-1250", "da",    "ne"},
  {"ROMANIAN",             "RO",  "ro",      "RO", "ROMANIA",        "AL32UTF8",     "da",    "nu"},
  {"BULGARIAN",            "BG",  "bg",      "BG", "BULGARIA",       "WINDOWS-1251", "да",    "не"},
  {"RUSSIAN",              "RU",  "ru",      "RU", "RUSSIA",         "AL32UTF8",     "да",    "нет"},
  {"UKRAINIAN",            "UK",  "uk",      "UA", "UKRAINE",        "AL32UTF8",     "так",   "ні"},
  {"GREEK",                "EL",  "el",      "GR", "GREECE",         "ISO-8859-7",   "ναι",   "όχι"},
  {"TURKISH",              "TR",  "tr",      "TR", "TURKEY",         "AL32UTF8",     "evet",  "hayır"},
  {"ARABIC",               "AR",  "ar",      "EG", "EGYPT",          "WINDOWS-1256", "نعم",   "لا"},
  {"HEBREW",               "HE",  "he",      "IL", "ISRAEL",         "AL32UTF8",     "כן",    "לא"},
  {"PERSIAN",              "FA",  "fa",      "IR", "IRAN",           "AL32UTF8",     "بله",   "نه"},
  {"HINDI",                "HI",  "hi",      "IN", "INDIA",          "AL32UTF8",     "हाँ",    "नहीं"},
  {"THAI",                 "TH",  "th",      "TH", "THAILAND",       "TIS-620",      "ใช่",    "ไม่ใช่"},
  {"VIETNAMESE",           "VI",  "vi",      "VN", "VIETNAM",        "AL32UTF8",     "có",    "không"},
  {"INDONESIAN",           "ID",  "id",      "ID", "INDONESIA",      "ISO-8859-1",   "ya",    "tidak"},
  {"JAPANESE",             "JA",  "ja",      "JP", "JAPAN",          "EUC-JP",       "はい",  "いいえ"},
  {"KOREAN",               "KO",  "ko",      "KR", "SOUTH KOREA",    "AL32UTF8",     "예",    "아니요"},
  {"SIMPLIFIED CHINESE",   "ZH",  "zh_Hans", "CN", "CHINA",          "GB18030",      "是",    "否"},
  {"TRADITIONAL CHINESE",  "TW",  "zh_Hant", "TW", "TAIWAN",         "BIG5",         "是",    "否"},
  {"MALAY",                "MS",  "ms",      "MY", "MALAYSIA",       "ISO-8859-1",   "ya",    "tidak"},
  {"BRAZILIAN PORTUGUESE", "BR",  "pt",      "BR", "BRAZIL",         "ISO-8859-1",   "sim",   "não"},
  {"MEXICAN SPANISH",      "MX",  "es_MX",   "MX", "MEXICO",         "ISO-8859-1",   "sí",    "no"},
  {"CANADIAN ENGLISH",     "CAE", "en_CA",   "CA", "CANADA",         "ISO-8859-1",   "yes",   "no"},
  {"CANADIAN FRENCH",      "CAF", "fr_CA",   "CA", "CANADA",         "ISO-8859-1",   "oui",   "non"},
  {"CATALAN",              "CA",  "ca",      "ES", "SPAIN",          "ISO-8859-15",  "sí",    "no"},
  {"CANTONESE",            "YUE", "yue",     "HK", "HONG KONG",      "BIG5",         "係",    "唔係"},
  {"ESTONIAN",             "ET",  "et",      "EE", "ESTONIA",        "ISO-8859-15",  "jah",   "ei"},
  {"LATVIAN",              "LV",  "lv",      "LV", "LATVIA",         "AL32UTF8",     "jā",    "nē"},
  {"LITHUANIAN",           "LT",  "lt",      "LT", "LITHUANIA",      "AL32UTF8",     "taip",  "ne"},
  {"SWAHILI",              "SW",  "sw",      "TZ", "TANZANIA",       "ISO-8859-1",   "ndiyo", "hapana"},
});
// clang-format on

// The library gives ambiguous characters two columns under the languages with these ids.
static_assert(kShippedLocales[33 - 1].language == "JAPANESE" &&
              kShippedLocales[36 - 1].language == "TRADITIONAL CHINESE" &&
              kShippedLocales[43 - 1].language == "CANTONESE");

}  // namespace vornik::nlsdata
