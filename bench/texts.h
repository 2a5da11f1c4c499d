// The texts of the rows that convert: prose of a dozen scripts, and words between spaces where a script changes every
// few characters, long or as short as the values of a column.
#pragma once

#include <string>
#include <vector>

#include "bench/harness.h"
#include "lx.h"

namespace vornik::bench {

// The name ends up in row labels. Each sentence carries its own trailing space or line break,
// because prose joins them with nothing between. The list must not be empty, as prose takes an
// index modulo its size.
struct Language {
  std::string name;
  std::vector<std::string> sentences;
};

inline const Language kEnglish{
    "English",
    {"The invoice was paid on the first working day of the month. ", "Nobody asked for a receipt. ",
     "Interest is added at the end of every quarter, and rounded to the cent.\n"}};
inline const Language kFrench{
    "French",
    {"La facture a été réglée dès le premier jour ouvré du mois. ", "Personne n'a demandé de reçu. ",
     "Les intérêts sont ajoutés à la fin de chaque trimestre, puis arrondis au centime.\n"}};
inline const Language kJapanese{"Japanese",
                                {"請求書は月の最初の営業日に支払われました。", "領収書を求める人はいませんでした。",
                                 "利息は3か月ごとに加算され、1円未満はシステムが切り捨てます。\n"}};
inline const Language kChinese{
    "Chinese", {"发票已在本月的第一个工作日支付。", "没有人索要收据。", "利息每3个月结算一次，并四舍五入到分。\n"}};

// Texts of words, each with what follows it, where a script changes every few characters.
inline const Language kFrenchWords{
    "French words",
    {"élève ", "été ", "réglée ", "déjà ", "où ", "grâce ", "théâtre ", "préférées ", "écoutées ", "sœur ", "naïve ",
     "Noël ", "fenêtre ", "bientôt ", "dégâts ", "reçu, ", "à ", "ça "}};
// The ASCII space after each word makes a converter switch between three-byte characters and
// single bytes every few characters.
inline const Language kJapaneseWords{
    "Japanese words",
    {"東京 ", "大阪 ", "会議 ", "請求書 ", "支払い ", "営業日 ", "お客様 ", "見積もり ", "データ ", "確認 ",
     "ありがとう ", "よろしく ", "明日 ", "午後 ", "3時 ", "本社 "}};
inline const Language kRussian{"Russian",
                               {"Счёт был оплачен в первый рабочий день месяца. ", "Никто не просил квитанцию. ",
                                "Проценты начисляются в конце каждого квартала и округляются до копейки.\n"}};
inline const Language kUkrainian{"Cyrillic words",
                                 {"рахунок ", "сплачено ", "місяць, ", "квитанція ", "відсотки ", "кожного ",
                                  "кварталу ", "округлено ", "до ", "копійки. ", "їжак ", "ґанок ", "Київ ", "є "}};
inline const Language kGreek{
    "Greek",
    {"Το τιμολόγιο εξοφλήθηκε την πρώτη εργάσιμη ημέρα του μήνα. ", "Κανείς δεν ζήτησε απόδειξη. ",
     "Ο τόκος προστίθεται στο τέλος κάθε τριμήνου και στρογγυλοποιείται στο λεπτό.\n"}};
inline const Language kArabic{"Arabic",
                              {"تم دفع الفاتورة في أول يوم عمل من الشهر. ", "لم يطلب أحد إيصالا. ",
                               "تضاف الفائدة في نهاية كل ربع سنة وتقرب إلى أقرب قرش.\n"}};
// Characters such as 👍 take four bytes in UTF-8 and a surrogate pair in UTF-16, while ✅ takes
// three bytes and a single unit.
inline const Language kEmoji{"Emoji",
                             {"ok 👍 ", "😀😀 ", "see you 👋 ", "🎉🎉🎉 ", "thanks 🙏 ", "lol 😂😂 ", "🔥 ", "❤️ ",
                              "on my way 🚗 ", "🍕🍺 ", "yes ✅ ", "👀 "}};
inline const Language kKorean{"Korean",
                              {"청구서는 매월 첫 영업일에 지급되었습니다. ", "아무도 영수증을 요청하지 않았습니다. ",
                               "이자는 분기마다 더해지고 원 단위로 반올림됩니다.\n"}};
inline const Language kTraditionalChinese{
    "Traditional Chinese",
    {"發票已在本月的第一個工作日支付。", "沒有人索取收據。", "利息每三個月結算一次，並四捨五入到分。\n"}};

/** The texts of the eleven scripts that the conversion rows time. */
inline const Language* const kScripts[] = {&kEnglish,   &kFrench, &kJapanese, &kFrenchWords, &kJapaneseWords, &kRussian,
                                           &kUkrainian, &kGreek,  &kArabic,   &kEmoji,       &kChinese};

/** Whole UTF-8 characters, at most `size` bytes of them. */
inline std::string prose(const Language& language, size_t size) {
  // Builds more than enough text first, then moves the cut back to the start of a character.
  std::string text;
  // Runs until the text is longer than size, not just as long, because the loop below reads
  // text[size], the first byte after the cut. The fixed start makes the text repeatable: for three
  // sentences the first picks are 0 and then 16838 % 3 = 2.
  for (u32 choice = 1; text.size() <= size; choice = choice * 1103515245 + 12345) {
    text += language.sentences[(choice >> 16) % language.sentences.size()];
  }
  while ((text[size] & 0xC0) == 0x80) --size;
  // Bytes of the form 10xxxxxx continue a character, so the cut has moved back past them. In the
  // Chinese text, 20 falls on the last byte of the seventh character and drops to 18, which leaves
  // six whole characters.
  return text.substr(0, size);
}

// The sizes are also compared against to choose labels and repeat counts, so rows should use these
// two constants and no other size.
inline constexpr size_t kLong = 64 * 1024;
inline constexpr size_t kShort = 20;
// A single conversion of 20 bytes is too brief to time well, so a timed round does this many.
inline constexpr size_t kRepeatsOfShort = 256;

// Wraps a piece of work into a function that runs it a number of times and hands each result to
// keep.
template <class Work>
auto repeated(size_t times, Work work) {
  // Copies the count and the work, since the returned function outlives this call. Whatever the
  // work itself captured by reference must still live while the row is timed.
  return [=] {
    for (size_t round = 0; round < times; ++round) keep(work());
  };
}

// Tells only two sizes apart: anything other than kLong is labelled as 20 bytes.
inline std::string label(const std::string& what, const Language& language, size_t size) {
  return what + ", " + language.name + (size == kLong ? ", 64 KB" : ", 20 bytes");
}

}  // namespace vornik::bench
