#include "gfx/core/row_knowledge.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/memory.h"

namespace zv {

namespace {

RowKnowledge knowledge{};
// The screen whose memory the program has; a program may take it on any thread.
std::atomic<uint32_t> handed_out_screen{0};

bool trusted(const GraphicsState* gs) {
  return gs && gs->id != 0 && gs->id != handed_out_screen.load(std::memory_order_relaxed);
}

bool current(const GraphicsState* gs) {
  return trusted(gs) && knowledge.screen_id == gs->id && knowledge.width == gs->width &&
         knowledge.height == gs->height;
}

// Every row may hold anything and may differ from what the display showed.
void know_nothing(size_t rows, int32_t width) {
  std::fill_n(knowledge.ink, rows, PixelRange{0, width});
  std::fill_n(knowledge.drawn, rows, PixelRange{0, width});
  std::fill_n(knowledge.fill_known, rows, uint8_t{0});
}

}  // namespace

void row_knowledge_release() {
  std::free(knowledge.ink);
  std::free(knowledge.drawn);
  std::free(knowledge.fill);
  std::free(knowledge.fill_known);
  knowledge = RowKnowledge{};
}

RowKnowledge* row_knowledge(const GraphicsState* gs) {
  if (!trusted(gs) || gs->width <= 0 || gs->height <= 0) return nullptr;
  if (current(gs)) return &knowledge;
  row_knowledge_release();
  const auto rows = static_cast<size_t>(gs->height);
  knowledge.ink = static_cast<PixelRange*>(platform::mem_malloc(rows * sizeof(PixelRange)));
  knowledge.drawn = static_cast<PixelRange*>(platform::mem_malloc(rows * sizeof(PixelRange)));
  knowledge.fill = static_cast<uint64_t*>(platform::mem_calloc(rows, sizeof(uint64_t)));
  knowledge.fill_known = static_cast<uint8_t*>(platform::mem_calloc(rows, 1));
  if (!knowledge.ink || !knowledge.drawn || !knowledge.fill || !knowledge.fill_known) {
    row_knowledge_release();
    return nullptr;
  }
  knowledge.screen_id = gs->id;
  knowledge.width = gs->width;
  knowledge.height = gs->height;
  // Made now, the arrays have missed what came before.
  know_nothing(rows, gs->width);
  return &knowledge;
}

void row_knowledge_hand_out(const GraphicsState* gs) {
  // The arrays stay: the display's thread may be reading them. They are simply no longer used.
  if (gs) handed_out_screen.store(gs->id, std::memory_order_relaxed);
}

void row_knowledge_forget(const GraphicsState* gs) {
  if (current(gs)) know_nothing(static_cast<size_t>(gs->height), gs->width);
}

void row_knowledge_wrote(const GraphicsState* gs, int32_t first, int32_t last, int32_t x0, int32_t x1) {
  RowKnowledge* k = row_knowledge(gs);
  if (!k) return;
  first = std::max(first, 0);
  last = std::min(last, k->height - 1);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, k->width);
  for (int32_t y = first; y <= last; ++y) {
    widen_range(&k->ink[y], x0, x1);
    widen_range(&k->drawn[y], x0, x1);
  }
}

PixelRange* row_knowledge_drawn(const GraphicsState* gs) { return current(gs) ? knowledge.drawn : nullptr; }

}  // namespace zv
