#include <fcntl.h>

#include <cstring>

#include "lfi.h"
#include "src/support/heap.h"
#include "tests/corehl/running_core.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

using std::filesystem::exists;
using testing::ElementsAre;

class FileRegistry : public RunningCore {
 protected:
  void SetUp() override {
    RunningCore::SetUp();
    registry = meta->file_registry->handle;
    state = registry->streams->state;
  }

  template <class Object>
  Object* make(lfilist* list) {
    auto* object = create<Object>();
    sltsmxi(state->threads, &object->mutex);
    if (list != nullptr) lfillae(registry, list, &object->link, &mark);
    return object;
  }

  static char* copy(const std::string& text) {
    return std::strcpy(static_cast<char*>(ssMemMalloc(text.size() + 1)), text.c_str());
  }

  /** A listed file whose temporary holds "new" once it is closed, and whose final name holds "old" so far. */
  lfifile* open_file(u16 flags) {
    folder.write("final", "old");
    auto* file = make<lfifile>(&state->files);
    *file = {file->link,
             flags,
             &buffer,
             &flusher,
             create<slfifile>(std::fopen(temporary.c_str(), "w"), 0U, u8{1}),
             LFI_MODE_TEMPORARY,
             create<slfiname>(copy(temporary)),
             file->mutex};
    std::fputs("new", file->os_file->stream);
    return file;
  }

  lfihnd* registry = nullptr;
  lfistate* state = nullptr;
  u32 mark = 0;
  TemporaryFolder folder;
  std::string temporary = folder / "temporary";
  std::string final_path = folder / "final";
  slfiname final_name{final_path.data()};
  lfibuffer buffer{&final_name, LFI_BUFFER_OPEN};
  lfiflusher flusher{{},
                     [](lfihnd*, lfiflusher* self, u32*, lfiflusher*) { return -static_cast<i32>(self->reserved[0]); }};
};

TEST_F(FileRegistry, StandardStreamsStayOpen) {
  lfistream* output = registry->streams->standard[1];
  EXPECT_STREQ(output->name, "LFISTDOUT");
  EXPECT_EQ(output->os_file->stream, stdout);
  EXPECT_EQ(lficls(registry, reinterpret_cast<lfifile*>(output)), 0);
  EXPECT_NE(fcntl(1, F_GETFD), -1);
  EXPECT_EQ(lfiostd(registry, 4, &mark), nullptr);
  EXPECT_THAT(frames(), ElementsAre("*LFI 3 3 slfigf"));
}

TEST_F(FileRegistry, ListsRunNewestFirst) {
  lfilist* list = &state->paths;
  lfilink a, b;
  EXPECT_EQ(lfillnx(registry, list, nullptr, &mark), nullptr);
  for (lfilink* element : {&a, &b}) lfillae(registry, list, element, &mark);
  EXPECT_EQ(lfillnx(registry, list, nullptr, &mark), &b);
  EXPECT_EQ(lfillnx(registry, list, &b, &mark), &a);
  EXPECT_EQ(lfillnx(registry, list, &a, &mark), nullptr);
  for (lfilink* element : {&a, &b}) EXPECT_EQ(lfillre(registry, list, element, &mark), 0);
  EXPECT_EQ(lfillmem(registry, list, &a, &mark), LFI_NOT_MEMBER);
  EXPECT_EQ(lfillre(registry, list, &a, &mark), -2);
  EXPECT_EQ(lfillmem(registry, nullptr, &a, &mark), -2);
  EXPECT_THAT(frames(), ElementsAre("*LFI 3 7 List element not found", "LFI 6 lfillmem()"));
}

TEST_F(FileRegistry, ClosingRenamesWhetherBufferedOrNot) {
  for (const u16 flags : {0, int{LFI_FILE_BUFFERED}}) {
    EXPECT_EQ(lficls(registry, open_file(flags)), 0);
    EXPECT_EQ(read_file(final_path), "new");
    EXPECT_FALSE(exists(temporary));
  }
  EXPECT_EQ(buffer.state, LFI_BUFFER_CLOSED);
}

TEST_F(FileRegistry, AFailedFlushKeepsTheOldFile) {
  flusher.reserved[0] = 2;
  EXPECT_EQ(lficls(registry, open_file(LFI_FILE_BUFFERED)), -2);
  EXPECT_EQ(read_file(final_path), "old");
  EXPECT_FALSE(exists(temporary));
  EXPECT_THAT(frames(), ElementsAre("*LFI 116 lfibfr()"));
}

TEST_F(FileRegistry, RenameRemovesTheTargetOnlyWhenItIsInTheWay) {
  folder.write("final", "old");
  for (std::string missing : {temporary, final_path + "/below_a_file"}) {
    const slfiname source{missing.data()};
    EXPECT_EQ(slfirn(registry, nullptr, &source, &final_name, &mark), -2);
    EXPECT_EQ(read_file(final_path), "old");
  }
  EXPECT_THAT(frames(), ElementsAre("*LFI 1511 2 slfirn", "LFI 1511 20 slfirn"));

  folder.write("temporary/inside", "new");
  const slfiname directory{temporary.data()};
  EXPECT_EQ(slfirn(registry, nullptr, &directory, &final_name, &mark), 0);
  EXPECT_EQ(read_file(final_path + "/inside"), "new");
}

TEST_F(FileRegistry, ShutdownReleasesWhatIsListed) {
  open_file(LFI_FILE_BUFFERED);
  for (const u16 flags : {0, int{LFI_NAME_OWNS_PATH}}) {
    auto* name = make<lfiname>(&state->names);
    name->flags = flags;
    name->owned_blocks[1] = copy("block");
    name->os_name = create<slfiname>(copy("name"));
    name->path = make<lfipath>(&state->paths);
    name->path->names = create<slfipath>(copy("a"), create<slfipath>(copy("b")));
  }
  lfipath* unlisted = make<lfiname>(&state->names)->path = make<lfipath>(nullptr);
  unlisted->is_private = 1;
  EXPECT_EQ(lpmshut(), 0);
  EXPECT_EQ(read_file(final_path), "new");
}

}  // namespace
}  // namespace vornik::test
