// Error contexts, and the error manager as a service of the core.
#include <array>

#include "lem.h"
#include "lmm.h"
#include "lms.h"
#include "lsf.h"
#include "src/corehl/errors/owner_lock.h"
#include "src/corehl/errors/recorder.h"
#include "src/corehl/language.h"
#include "src/corehl/service.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

// Builds and releases error contexts, and starts and stops the one that serves the core. lempint
// puts a context together from a user block, shared state, a language area, an instance, a lock
// and a free record, and flags the parts it made itself so that lemfre releases no others. start
// publishes a block in meta->error_manager; contexts made after that take their shared state from
// it instead of making their own. The facility, depth and clearing calls pass the context's
// instance on to the lwem functions.
constexpr u32 kLemSecondError = 901;

/** Makes a lock under a passing reference to the thread layer, which the instance keeps alive. Null on failure. */
sltsctx* create_lock(lwemlock& lock) {
  sltsctx* threads = sltsini();
  if (threads == nullptr) return nullptr;
  const bool created = create_owner_lock(threads, lock);
  sltster(threads);
  return created ? threads : nullptr;
}

// Covers a null context only. One that lempint failed to build has no state, which is why
// release_service tests the state before it frees the facility.
lwemctx* instance_of(const lemctx* ctx) { return ctx != nullptr ? ctx->state->instance : nullptr; }

bool attach_user_block(lemctx& ctx, void* user_block) {
  if (user_block == nullptr) ctx.state->flags |= LEM_OWNS_USER_BLOCK;
  ctx.user_block = user_block != nullptr ? user_block : create<std::array<u8, LEM_USER_BLOCK_SIZE>>();
  return ctx.user_block != nullptr;
}

// The first context finds no block and makes the shared state; later ones borrow it from the
// context behind the block.
bool attach_shared(lemctx& ctx, lpmmeta* meta) {
  ctx.block = meta->error_manager;
  if (ctx.block != nullptr) {
    ctx.shared = ctx.block->context->shared;
    return true;
  }
  // Set before lempin can fail, so that lemfre still releases the shared state when its lock
  // cannot be made.
  ctx.state->flags |= LEM_OWNS_SHARED;
  ctx.shared = create<lemshared>();
  return ctx.shared != nullptr && lempin(ctx.shared, meta) != nullptr;
}

bool attach_instance(lemprivate& state, lwemctx* instance, const char* language) {
  // The flag makes lemfre destroy the instance. A caller's instance is left to the caller, and the
  // language is then not used.
  if (instance == nullptr) state.flags |= LEM_OWNS_INSTANCE;
  state.instance = instance != nullptr ? instance : lwemist(language, state.area, state.meta->use_nls);
  return state.instance != nullptr;
}

// lmsatrm works on the handle, so the handle's memory is freed last.
void release_message(const lemmessage& message) {
  if (message.handle != nullptr) lmsatrm(message.handle);
  if (message.optional_block != nullptr) ssMemFree(message.optional_block);
  for (void* block : message.blocks) ssMemFree(block);
  ssMemFree(message.handle);
}

void release_shared(lemshared* shared, sltsctx* threads) {
  if (shared == nullptr) return;
  while (shared->message_count != 0) release_message(shared->messages[--shared->message_count]);
  if (shared->formatter_package != 0) lpmdelete(shared->meta, "lsf");
  destroy_owner_lock(threads, shared->lock);
  destroy(shared);
}

/** Ends the core's context, however much of it was made, with its block. */
void release_service(lemctx* ctx, lemblock* block) {
  if (ctx != nullptr && ctx->state != nullptr) lemfaf(ctx, ctx->shared->facility);
  lemfre(ctx);
  destroy(ctx);
  destroy(block);
}

// The reference to the thread layer taken here is held until stop. create_lock depends on it, as
// it gives its own reference back at once yet returns the pointer.
i32 start(lpmmeta* meta) {
  sltsctx* threads = sltsini();
  if (threads == nullptr) return -1;
  auto* ctx = create<lemctx>();
  auto* block = create<lemblock>();
  if (ctx != nullptr && block != nullptr && lempint(ctx, meta, nullptr, 0, nullptr, meta->errors, nullptr) != nullptr) {
    ctx->shared->facility = lemfaa(ctx, 0, kCoreProduct, "LEM", LEM_ERROR_INTERNAL, kLemSecondError);
    if (ctx->shared->facility != nullptr) {
      block->context = ctx;
      // The block is published only when nothing can fail any more, and the meta context, the
      // context and the shared state all point to the same one.
      meta->error_manager = ctx->block = ctx->shared->block = block;
      return 0;
    }
  }
  // After a failed lempint the context is empty again, so this frees just the context and the
  // block.
  release_service(ctx, block);
  sltster(threads);
  return -1;
}

i32 stop(lpmmeta* meta) {
  lemblock* block = meta->error_manager;
  // Fetched first, because release_service destroys the context that holds it.
  sltsctx* threads = block->context->state->threads;
  release_service(block->context, block);
  meta->error_manager = nullptr;
  sltster(threads);
  return 0;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

// Returns null with an emptied context on failure. On success the context must be given to lemfre,
// which also undoes a partly built one here.
extern "C" lemctx* lempint(lemctx* ctx, lpmmeta* meta, void* user_block, u64 user_value, const char* language,
                           lwemctx* instance, lxglo* area) {
  *ctx = {};
  ctx->state = create<lemprivate>();
  if (ctx->state == nullptr) return nullptr;
  lemprivate& state = *ctx->state;
  state.meta = meta;
  state.user_value = user_value;
  // The chain stops at the first failure and leaves threads and free_record null, so the one test
  // below catches every case. attach_instance reads state.area and therefore follows
  // begin_language.
  if (attach_user_block(*ctx, user_block) && attach_shared(*ctx, meta) && begin_language(state, *meta, area) &&
      attach_instance(state, instance, language)) {
    state.threads = create_lock(state.lock);
    ctx->free_record = create<lemfreerec>();
  }
  if (state.threads == nullptr || ctx->free_record == nullptr) {
    lemfre(ctx);
    return nullptr;
  }
  // The lwem functions take the memory for argument lists from this owner. It is replaced even in
  // an instance that the caller passed in.
  state.instance->owner = meta;
  lemfri(ctx, ctx->free_record);
  return ctx;
}

// Does nothing for an emptied context, so a second call is harmless. The parts go before the
// state, whose flags and thread layer are needed to release them.
extern "C" void lemfre(lemctx* ctx) {
  if (ctx == nullptr || ctx->state == nullptr) return;
  lemprivate& state = *ctx->state;
  if (state.formatter != nullptr) {
    lemces(ctx);
    lsfcln(state.formatter);
  }
  if ((state.flags & LEM_OWNS_INSTANCE) != 0) lwemdst(state.instance);
  if ((state.flags & LEM_OWNS_USER_BLOCK) != 0) ssMemFree(ctx->user_block);
  // Contexts that borrowed this state keep plain pointers to it, so the context that made it has
  // to be the last to go.
  if ((state.flags & LEM_OWNS_SHARED) != 0) release_shared(ctx->shared, state.threads);
  destroy_owner_lock(state.threads, state.lock);
  end_own_area(state);
  destroy(ctx->state);
  destroy(ctx->free_record);
  *ctx = {};
}

extern "C" lemshared* lempin(lemshared* shared, lpmmeta* meta) {
  *shared = {};
  shared->meta = meta;
  shared->block = meta->error_manager;
  shared->heap = meta->memory_manager != nullptr ? lmmtophp(meta->memory_manager->context) : nullptr;
  return create_lock(shared->lock) != nullptr ? shared : nullptr;
}

// A null record is itself recorded as an error, with the names of the parameter and of this
// function as its arguments.
extern "C" void lemfri(lemctx* ctx, lemfreerec* record) {
  if (record != nullptr) {
    *record = {{}, ctx};
    return;
  }
  u32 mark = 0;
  lemprc(ctx, ctx->shared->facility, LEM_ERROR_NULL_POINTER, 0, nullptr, &mark, LSFTXTP, "frdptr", LSFTXTP, "lemfri",
         LSFEND);
}

extern "C" lwemfac* lemfaa(lemctx* ctx, u64 user_word, const char* product, const char* facility, u32 internal_error,
                           u32 second_error) {
  return lwemfaa(instance_of(ctx), user_word, product, facility, static_cast<i32>(internal_error),
                 static_cast<i32>(second_error));
}

extern "C" void lemfaf(lemctx* ctx, lwemfac* facility) { lwemfaf(instance_of(ctx), facility); }

extern "C" u32 lemged(lemctx* ctx) { return lwemged(instance_of(ctx)); }

extern "C" void lemces(lemctx* ctx) { lwemces(instance_of(ctx)); }

extern "C" void lemprc(lemctx* ctx, lwemfac* facility, u32 error, u32 subcode, const void* recorded, u32* mark, ...) {
  // Errors are dropped unless the meta context is marked as started.
  if (ctx->state->meta->started != 1) return;
  va_list arguments;
  va_start(arguments, mark);
  record_error({ctx->state->instance, facility, error, subcode, recorded}, mark, arguments);
  va_end(arguments);
}

extern "C" i32 lemrist(lpmmeta* meta, slslcell* /*stash*/, i32 mode) { return start_or_stop(meta, mode, start, stop); }

extern "C" i32 lemcis(lpmmeta* meta, lemctx** state, lpmctx* product) {
  // Each product gets a copy of the block, but the context in it stays shared. lemcit therefore
  // destroys the copy alone.
  auto* block = create<lemblock>(*meta->error_manager);
  if (block == nullptr) return -1;
  product->error_manager = block;
  *state = block->context;
  return 0;
}

extern "C" i32 lemcit(lpmmeta* meta, lemctx* state, lpmctx* product) {
  if (meta == nullptr || state == nullptr || product == nullptr) return -1;
  destroy(product->error_manager);
  product->error_manager = nullptr;
  return 0;
}
