#pragma once

namespace morvale::platform {

// What a task's tick returns. Inactive is never returned by a tick: it is the state of a node
// that has not run (or of a tree that has not ticked yet).
enum class TaskStatus { Inactive, Running, Success, Failure };

const char* ToString(TaskStatus status);

}  // namespace morvale::platform
