#pragma once

#include "platform/Date.h"

class TodoRepository;

// The demonstration to-dos of the screenshots: the store's sample data plus an overdue to-do and
// one due next week, so that every kind of due chip shows.
namespace TodoDemoData {

bool seed(TodoRepository &repository, Date now);

} // namespace TodoDemoData
