#pragma once

class MemoRepository;

// A dozen recent demonstration memos for screenshots and first looks: tagged notes of the last
// few days, one pinned, a checklist, a clipped page with its source and one with a picture.
namespace MemoDemoData {

// True when every memo and its picture were stored.
bool seed(const MemoRepository &repository);

} // namespace MemoDemoData
