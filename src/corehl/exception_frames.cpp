// A throw leaves by longjmp, so nothing here may have a destructor.

#include <cstring>
#include <utility>

#include "leh.h"
#include "slz.h"
#include "ssmem.h"

namespace vornik::core {
namespace {

/** An exception on its way. It owns its payload, which no frame's end can take from it. */
struct Exception {
  const char* id;
  const char* file;
  u32 line;
  void* payload = nullptr;
  u64 payload_length = 0;
};

void unlink(lehctx& ctx, lehframe& frame) {
  if (frame.payload != nullptr) ssMemFree(std::exchange(frame.payload, nullptr));
  ctx.top = frame.previous;
  --ctx.depth;
}

void announce(const lehctx& ctx, const char* id, const void* payload) {
  if (ctx.top != nullptr && ctx.throw_hook != nullptr) ctx.throw_hook(ctx.hook_argument, id, payload);
}

[[noreturn]] void deliver(lehctx& ctx, const Exception& exception) {
  while (ctx.top != nullptr && ctx.top->handling != 0) unlink(ctx, *ctx.top);
  if (ctx.top == nullptr) {
    if (exception.payload != nullptr) ssMemFree(exception.payload);
    lehppcb(&ctx, exception.id);
  }
  lehframe& frame = *ctx.top;
  if (exception.payload != nullptr) {
    frame.payload = exception.payload;
    frame.payload_length = exception.payload_length;
  }
  frame.id = exception.id;
  frame.file = exception.file;
  frame.line = exception.line;
  frame.pending = frame.handling = 1;
  longjmp(frame.jump, -1);
}

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" i32 LehInitialize(lehctx* ctx, lehthrowhook throw_hook, lehpanichook panic_hook, void* hook_argument) {
  if (ctx == nullptr) return -1;
  *ctx = {throw_hook, panic_hook, hook_argument};
  return 0;
}

extern "C" void LehTerminate(lehctx* /*ctx*/) {}

extern "C" void lehpinf(lehctx* ctx, lehframe* frame) {
  if (ctx == nullptr || frame == nullptr) return;
  frame->id = nullptr;
  frame->payload = nullptr;
  frame->pending = frame->handling = 0;
  frame->previous = std::exchange(ctx->top, frame);
  ++ctx->depth;
}

extern "C" void lehptrf(lehctx* ctx, lehframe* frame) {
  if (frame->pending != 0) lehpdrt(ctx, frame);
  const bool was_on_top = ctx->top == frame;
  unlink(*ctx, *frame);
  if (!was_on_top) lehppcb(ctx, "Bad Frame");
}

extern "C" i32 lehpcmp(lehctx* /*ctx*/, const char* id, const char* name) {
  return std::strncmp(id, name, std::strlen(name)) == 0 ? 0 : -1;
}

extern "C" void lehpdt(lehctx* ctx, const char* id, const void* payload, u64 length, const char* file, u32 line) {
  announce(*ctx, id, payload);
  void* copy = length != 0 ? ssMemMalloc(length) : nullptr;
  if (copy != nullptr) std::memcpy(copy, payload, length);
  deliver(*ctx, {id, file, line, copy, length});
}

extern "C" void lehpdrt(lehctx* ctx, lehframe* frame) {
  if (ctx == nullptr || frame == nullptr) return;
  Exception exception{frame->id, frame->file, frame->line};
  if (frame->payload != nullptr) {
    exception.payload = std::exchange(frame->payload, nullptr);
    exception.payload_length = frame->payload_length;
  }
  unlink(*ctx, *frame);
  announce(*ctx, exception.id, nullptr);
  deliver(*ctx, exception);
}

extern "C" void lehppcb(lehctx* ctx, const char* message) {
  if (ctx != nullptr && ctx->panic_hook != nullptr) ctx->panic_hook(ctx->hook_argument, message);
  slzabort();
}
