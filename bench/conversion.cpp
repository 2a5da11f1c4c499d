// Conversion between character sets, on long prose and on the short strings that the natives convert.

#include <iconv.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "bench/harness.h"
#include "lxg.h"
#include "tests/support/nls.h"

namespace {

using vornik::bench::keep;
using vornik::bench::Table;
using vornik::test::Nls;

struct Language {
  std::string name;
  std::vector<std::string> sentences;
};

const Language kEnglish{"English",
                        {"The invoice was paid on the first working day of the month. ", "Nobody asked for a receipt. ",
                         "Interest is added at the end of every quarter, and rounded to the cent.\n"}};
const Language kFrench{"French",
                       {"La facture a été réglée dès le premier jour ouvré du mois. ", "Personne n'a demandé de reçu. ",
                        "Les intérêts sont ajoutés à la fin de chaque trimestre, puis arrondis au centime.\n"}};
const Language kJapanese{"Japanese",
                         {"請求書は月の最初の営業日に支払われました。", "領収書を求める人はいませんでした。",
                          "利息は3か月ごとに加算され、1円未満はシステムが切り捨てます。\n"}};
const Language kChinese{
    "Chinese", {"发票已在本月的第一个工作日支付。", "没有人索要收据。", "利息每3个月结算一次，并四舍五入到分。\n"}};

// Texts of words, each with what follows it, where a script changes every few characters.
const Language kFrenchWords{
    "French words",
    {"élève ", "été ", "réglée ", "déjà ", "où ", "grâce ", "théâtre ", "préférées ", "écoutées ", "sœur ", "naïve ",
     "Noël ", "fenêtre ", "bientôt ", "dégâts ", "reçu, ", "à ", "ça "}};
const Language kJapaneseWords{"Japanese words",
                              {"東京 ", "大阪 ", "会議 ", "請求書 ", "支払い ", "営業日 ", "お客様 ", "見積もり ",
                               "データ ", "確認 ", "ありがとう ", "よろしく ", "明日 ", "午後 ", "3時 ", "本社 "}};
const Language kRussian{"Russian",
                        {"Счёт был оплачен в первый рабочий день месяца. ", "Никто не просил квитанцию. ",
                         "Проценты начисляются в конце каждого квартала и округляются до копейки.\n"}};
const Language kUkrainian{"Cyrillic words",
                          {"рахунок ", "сплачено ", "місяць, ", "квитанція ", "відсотки ", "кожного ", "кварталу ",
                           "округлено ", "до ", "копійки. ", "їжак ", "ґанок ", "Київ ", "є "}};
const Language kGreek{"Greek",
                      {"Το τιμολόγιο εξοφλήθηκε την πρώτη εργάσιμη ημέρα του μήνα. ", "Κανείς δεν ζήτησε απόδειξη. ",
                       "Ο τόκος προστίθεται στο τέλος κάθε τριμήνου και στρογγυλοποιείται στο λεπτό.\n"}};
const Language kArabic{"Arabic",
                       {"تم دفع الفاتورة في أول يوم عمل من الشهر. ", "لم يطلب أحد إيصالا. ",
                        "تضاف الفائدة في نهاية كل ربع سنة وتقرب إلى أقرب قرش.\n"}};
const Language kEmoji{"Emoji",
                      {"ok 👍 ", "😀😀 ", "see you 👋 ", "🎉🎉🎉 ", "thanks 🙏 ", "lol 😂😂 ", "🔥 ", "❤️ ", "on my way 🚗 ",
                       "🍕🍺 ", "yes ✅ ", "👀 "}};
const Language kKorean{"Korean",
                       {"청구서는 매월 첫 영업일에 지급되었습니다. ", "아무도 영수증을 요청하지 않았습니다. ",
                        "이자는 분기마다 더해지고 원 단위로 반올림됩니다.\n"}};
const Language kTraditionalChinese{
    "Traditional Chinese",
    {"發票已在本月的第一個工作日支付。", "沒有人索取收據。", "利息每三個月結算一次，並四捨五入到分。\n"}};

constexpr size_t kLong = 64 * 1024;
constexpr size_t kShort = 20;
constexpr size_t kRepeatsOfShort = 256;

/** Whole UTF-8 characters, at most `size` bytes of them. */
std::string prose(const Language& language, size_t size) {
  std::string text;
  for (u32 choice = 1; text.size() <= size; choice = choice * 1103515245 + 12345) {
    text += language.sentences[(choice >> 16) % language.sentences.size()];
  }
  while ((text[size] & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

template <class Work>
auto repeated(size_t times, Work work) {
  return [=] {
    for (size_t round = 0; round < times; ++round) keep(work());
  };
}

std::string label(const std::string& what, const Language& language, size_t size) {
  return what + ", " + language.name + (size == kLong ? ", 64 KB" : ", 20 bytes");
}

void compare_utf8(const Table& table, Nls& nls, const Language& language, size_t size) {
  const double goal = size == kLong ? 0.5 : 1.0;
  const lxcsobj* utf8 = nls.charset("AL32UTF8");
  std::string text = prose(language, size);
  auto* bytes = reinterpret_cast<u8*>(text.data());
  const auto length = static_cast<i32>(text.size());
  std::vector<u16> units(length + 1);
  auto* uchars = reinterpret_cast<UChar*>(units.data());
  const auto count = static_cast<i32>(lxgt2u(units.data(), length, bytes, utf8, length, 0, nls));
  const size_t times = size == kLong ? 1 : kRepeatsOfShort;
  i32 written = 0;
  UErrorCode error = U_ZERO_ERROR;

  table.compare(
      {label("lxgt2u", language, size), "u_strFromUTF8", goal, times},
      repeated(times, [&] { return lxgt2u(units.data(), length, bytes, utf8, length, 0, nls); }),
      repeated(times, [&] { return u_strFromUTF8(uchars, length + 1, &written, text.data(), length, &error); }));
  std::vector<char> out(3 * length + 1);
  const auto room = static_cast<i32>(out.size());
  table.compare(
      {label("lxgu2t", language, size), "u_strToUTF8", goal, times},
      repeated(times,
               [&] { return lxgu2t(reinterpret_cast<u8*>(out.data()), utf8, room, units.data(), count, 0, nls); }),
      repeated(times, [&] { return u_strToUTF8(out.data(), room, &written, uchars, count, &error); }));
}

/** Prose in a set, with what it takes to convert it to AL32UTF8. */
struct Sample {
  Sample(Nls& runtime, const std::string& set, const Language& language, size_t size)
      : nls(runtime), from(nls.charset(set)), to(nls.charset("AL32UTF8")), text(8 * size, '\0'), out(2 * size + 8) {
    const std::string utf8 = prose(language, size);
    text.resize(lxgcnv(text.data(), from, text.size(), utf8.data(), to, utf8.size(), nls));
    utf8_size = convert_whole();
  }

  u64 convert_whole() { return lxgcnv(out.data(), to, out.size(), text.data(), from, text.size(), nls); }
  u64 convert_back() { return lxgcnv(text.data(), from, text.size(), out.data(), to, utf8_size, nls); }

  u64 convert_in_pieces(size_t piece_size) {
    u64 written = 0;
    for (size_t at = 0; at < text.size(); at += piece_size) {
      const auto* piece = reinterpret_cast<const u8*>(text.data()) + at;
      auto left = static_cast<u32>(std::min(piece_size, text.size() - at));
      const u16 mode = at + left == text.size() ? LXG_PIECE_FINAL : LXG_PIECE_MORE;
      written += lxgcvp(out.data() + written, to, out.size() - written, &piece, from, &left, mode, nls);
    }
    return written;
  }

  size_t convert_by(iconv_t converter) {
    char* source = text.data();
    auto* destination = reinterpret_cast<char*>(out.data());
    size_t left = text.size();
    size_t room = out.size();
    return iconv(converter, &source, &left, &destination, &room);
  }

  size_t convert_back_by(iconv_t converter) {
    auto* source = reinterpret_cast<char*>(out.data());
    char* destination = text.data();
    size_t left = utf8_size;
    size_t room = text.size();
    return iconv(converter, &source, &left, &destination, &room);
  }

  Nls& nls;
  const lxcsobj* from;
  const lxcsobj* to;
  std::string text;
  std::vector<u8> out;
  u64 utf8_size = 0;  // of the text converted to AL32UTF8
};

void compare_iconv(const Table& table, Nls& nls, const std::string& set, const Language& language, size_t size,
                   double goal) {
  Sample sample(nls, set, language, size);
  const iconv_t converter = iconv_open("UTF-8", set.starts_with("ISO-2022-JP") ? "ISO-2022-JP" : set.c_str());
  const size_t times = size == kLong ? 1 : kRepeatsOfShort;
  table.compare({label("lxgcnv " + set, language, size), "iconv", goal, times},
                repeated(times, [&] { return sample.convert_whole(); }),
                repeated(times, [&] { return sample.convert_by(converter); }));
  iconv_close(converter);
}

void compare_from_utf8(const Table& table, Nls& nls, const std::string& set, const Language& language, size_t size) {
  Sample sample(nls, set, language, size);
  const iconv_t converter = iconv_open(set.c_str(), "UTF-8");
  const size_t times = size == kLong ? 1 : kRepeatsOfShort;
  table.compare({label("lxgcnv UTF-8 to " + set, language, size), "iconv", 1.0, times},
                repeated(times, [&] { return sample.convert_back(); }),
                repeated(times, [&] { return sample.convert_back_by(converter); }));
  iconv_close(converter);
}

void compare_pieces(const Table& table, Nls& nls, const std::string& set, const Language& language) {
  Sample sample(nls, set, language, kLong);
  table.compare(
      {"lxgcvp " + set + ", " + language.name + ", 4 KB pieces", "lxgcnv", 1.2},
      [&] { keep(sample.convert_in_pieces(4096)); }, [&] { keep(sample.convert_whole()); });
}

}  // namespace

VORNIK_BENCHMARKS(conversion) {
  Nls nls;
  for (const size_t size : {kLong, kShort}) {
    for (const Language* language : {&kEnglish, &kFrench, &kJapanese, &kFrenchWords, &kJapaneseWords, &kRussian,
                                     &kUkrainian, &kGreek, &kArabic, &kEmoji, &kChinese}) {
      compare_utf8(table, nls, *language, size);
    }
    const std::pair<const char*, const Language*> kMultibyte[] = {
        {"SHIFT-JIS", &kJapanese},      {"SHIFT-JIS", &kJapaneseWords}, {"EUC-JP", &kJapanese}, {"GBK", &kChinese},
        {"BIG5", &kTraditionalChinese}, {"EUC-KR", &kKorean},           {"GB18030", &kChinese}};
    for (const auto& [set, language] : kMultibyte) compare_from_utf8(table, nls, set, *language, size);
    for (const Language* language : {&kEnglish, &kFrench})
      compare_iconv(table, nls, "ISO-8859-1", *language, size, 1.0);
    for (const Language* language : {&kEnglish, &kJapanese})
      compare_iconv(table, nls, "SHIFT-JIS", *language, size, 1.0);
  }
  for (const Language* language : {&kChinese, &kFrench}) compare_iconv(table, nls, "GB18030", *language, kLong, 1.5);
  for (const Language* language : {&kJapanese, &kEnglish}) {
    for (const char* set : {"ISO-2022-JP", "ISO-2022-JP-FULLKANA"})
      compare_iconv(table, nls, set, *language, kLong, 1.5);
  }
  compare_pieces(table, nls, "ISO-8859-1", kFrench);
  compare_pieces(table, nls, "SHIFT-JIS", kJapanese);
  compare_pieces(table, nls, "AL16UTF16", kJapanese);
  compare_pieces(table, nls, "GB18030", kChinese);
  compare_pieces(table, nls, "ISO-2022-JP", kJapanese);
}
