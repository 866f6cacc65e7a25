#pragma once

class MemoRepository;

// Demonstration memos spread over the last eight months, some with pictures, so the heatmap,
// the statistics and the image gallery have something to show. Deterministic: the same days,
// texts, tags and pictures every time.
namespace MemoDemoHistory {

// True when every memo and picture were stored.
bool seed(const MemoRepository &repository);

} // namespace MemoDemoHistory
