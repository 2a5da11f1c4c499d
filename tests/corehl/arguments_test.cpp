#include <bit>
#include <cstdarg>
#include <utility>

#include "lsf.h"
#include "tests/corehl/running_core.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using namespace std::string_literals;

class Arguments : public RunningCore {
 protected:
  void SetUp() override {
    RunningCore::SetUp();
    lwemsll(meta->errors, &env);
  }

  void TearDown() override {
    for (lwsfdlist* list : lists_) EXPECT_EQ(lwsfdrm(meta, &env, list, &status), 0);
    RunningCore::TearDown();
  }

  template <class... Items>
  lwsfdlist* capture(Items... items) {
    return capture_list(0, items..., LSFEND);
  }

  /** A list of the integers from 0 to count - 1, behind a text. */
  template <i64... values>
  lwsfdlist* text_and(std::integer_sequence<i64, values...> /*sequence*/) {
    return std::apply([this](auto... items) { return capture(LSFTXTP, "copied", items...); },
                      std::tuple_cat(std::tuple{LSFIVALUE, values}...));
  }

  /** The first `size` bytes of a list's first copy. */
  static std::string bytes(const lwsfdlist* list, size_t size) {
    return {static_cast<const char*>(list->descriptors[0].pointer), size};
  }

  lwsfdenv env{};
  u32 status = 99;

 private:
  lwsfdlist* capture_list(int unused, ...) {
    va_list items;
    va_start(items, unused);
    lwsfdlist* list = lwsfdlv(meta, &env, &status, items);
    va_end(items);
    if (list != nullptr) lists_.push_back(list);
    return list;
  }

  std::vector<lwsfdlist*> lists_;
};

TEST_F(Arguments, IntegersWidenByTheirType) {
  const u64 word = 0x8877'6655'C433'A291;
  const std::pair<u64, std::vector<u32>> cases[] = {{0x91, {3, 22}},
                                                    {0xA291, {4}},
                                                    {0xC433A291, {5, 12}},
                                                    {~u64{0x6E}, {6, 9}},
                                                    {~u64{0x5D6E}, {7, 10}},
                                                    {~u64{0x3BCC5D6E}, {8, 11, 13, 14}},
                                                    {word, {15, 36, 37, 39, 40}},
                                                    {0, {17, 20, 23, 35}}};
  for (const auto& [expected, types] : cases) {
    for (const u32 type : types) EXPECT_EQ(lwsfdval(capture(type, &word)->descriptors, 1, &status), expected) << type;
  }
  EXPECT_EQ(status, 99U);
}

TEST_F(Arguments, FloatsFunctionsAndNumbers) {
  const float single = 1.5F;
  const double precise = 2.5;
  const u8 number[] = {193, 2};
  lwsfdlist* list =
      capture(LSFFLTP, &single, LSFDBLP, &precise, LSFFVALUE, 3.5, LSFFUNCP, &lpminit, LSFVORNUM, number, u64{2});
  void* value = nullptr;
  void* length = nullptr;
  EXPECT_EQ(lwsfdg(list, 0, &value, &length, &status), 16U);
  EXPECT_EQ(std::bit_cast<float>(static_cast<u32>(list->descriptors[0].value)), single);
  EXPECT_EQ(lwsfdg(list, 1, &value, &length, &status), 19U);
  EXPECT_EQ(std::bit_cast<double>(list->descriptors[2].value), 3.5);
  EXPECT_EQ(lwsfdg(list, 3, &value, &length, &status), 35U);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(list->descriptors[4].pointer, number);
  EXPECT_EQ(lwsfdval(list->descriptors, 5, &status), 193U);
  EXPECT_EQ(lwsfdg(list, 5, &value, &length, &status), 38U);
  EXPECT_EQ(status, 5U);
}

TEST_F(Arguments, CountedCopies) {
  const struct {
    u32 type;
    u64 given, length;
    std::string copy;
  } cases[] = {{27, 5, 5, "abc\0e\0"s}, {28, 2, 2, "ab\0"s},  {30, 10, 3, "abc\0"s}, {30, 2, 2, "ab\0"s},
               {31, 2, 2, "ab\0"s},     {31, 9, 9, "abc\0"s}, {32, 10, 3, "abc"},    {33, 2, 2, "ab"},
               {27, 0, 0, ""},          {31, 0, 0, ""}};
  for (const auto& [type, given, length, copy] : cases) {
    const lwsfdlist* list = capture(type, "abc\0efghijk", &given);
    EXPECT_EQ(list->descriptors[0].length, length) << type;
    EXPECT_EQ(list->descriptors[0].pointer == nullptr, given == 0) << type;
    if (given != 0) {
      EXPECT_EQ(bytes(list, copy.size()), copy) << type;
    }
  }
}

TEST_F(Arguments, TextsFollowTheCharacterSet) {
  Nls nls;
  const u64 columns = 3;
  lxhnd language = nls.handle(".AL16UTF16");
  env.language = &language;
  EXPECT_EQ(capture(LSFTXTP, u"\u6100\u6200")->descriptors[0].length, 6U);
  EXPECT_EQ(bytes(capture(LSFTXTDP, u"\u6100\u6200\u6300\u6400", &columns), 8), "\0a\0b\0c\0\0"s);
  language = nls.handle(".CP930");
  EXPECT_EQ(bytes(capture(LSFTXTDP, "\xC1\x0E\x45\x41\x45\x42\x0F", &columns), 6), "\xC1\x0E\x45\x41\x0F\0"s);
}

TEST_F(Arguments, ARefusedCaptureKeepsNoCopy) {
  const i64 negative = -1;
  for (const auto& [type, expected] : {std::pair{28, 7U},
                                       {32, 7U},
                                       {33, 7U},
                                       {27, 0U},
                                       {31, 0U},
                                       {16, 10U},
                                       {19, 10U},
                                       {18, 10U},
                                       {38, 10U},
                                       {42, 10U}}) {
    EXPECT_EQ(capture(LSFTXTP, "copied", type, "text", &negative), nullptr) << type;
    EXPECT_EQ(status, expected) << type;
  }
}

TEST_F(Arguments, AtMostThirty) {
  lwsfdlist* full = text_and(std::make_integer_sequence<i64, 29>{});
  EXPECT_EQ(lwsfdcnt(full), 30U);
  EXPECT_EQ(lwsfdi(meta, &env, full, 0, &status, LSFTXTP, "more"), nullptr);
  EXPECT_EQ(std::exchange(status, 0), 3U);
  EXPECT_EQ(text_and(std::make_integer_sequence<i64, 30>{}), nullptr);
  EXPECT_EQ(status, 3U);
}

TEST_F(Arguments, InsertionPositions) {
  for (const auto& [position, index] : {std::pair{0, 0}, {1, 0}, {2, 1}, {4, 3}, {9, 3}, {-1, 3}}) {
    lwsfdlist* list = text_and(std::make_integer_sequence<i64, 2>{});
    ASSERT_EQ(lwsfdi(meta, &env, list, position, &status, LSFIVALUE, i64{77}), list);
    EXPECT_EQ(lwsfdcnt(list), 4U);
    EXPECT_EQ(list->descriptors[index].value, 77U) << position;
  }
  const auto refusal = [this](lwsfdlist* list, i32 position) {
    return lwsfdi(meta, &env, list, position, &status, LSFEND) == nullptr ? status : 99;
  };
  EXPECT_EQ(refusal(nullptr, -2), 9U);
  EXPECT_EQ(refusal(nullptr, 0), 8U);
  EXPECT_EQ(refusal(capture(), 0), 2U);
}

}  // namespace
}  // namespace vornik::test
