// The messages between a run and its picture workers, over a pair of pipes:
// a message is a list of byte strings, each sent with its length, so any text
// (a file name with a line break, a caption with a zero byte) passes unchanged.
//
//   run -> worker   setup:   the run's settings and metadata texts, once
//   run -> worker   job:     one source picture and its targets
//   worker -> run   outcome: per target whether it was written, then the problems
#pragma once

#include <string>
#include <vector>

#include "engine/picture_job.h"

class CProject;

namespace engine {

using Message = std::vector<std::string>;

// Whole messages or nothing: false when the other side has gone or sent
// something that is not a message.
bool WriteMessage(int fd, const Message& message);
bool ReadMessage(int fd, Message& message);

// What a worker needs of the project to convert pictures as the run would.
Message SetupMessage(const CProject& project);
bool ApplySetup(const Message& message, CProject& project);

Message JobMessage(const PictureJob& job);
bool ReadJob(const Message& message, PictureJob& job);

Message OutcomeMessage(const PictureOutcome& outcome);
bool ReadOutcome(const Message& message, std::size_t targets, PictureOutcome& outcome);

}  // namespace engine
