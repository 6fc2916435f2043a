/*
 * Gives native platforms the thread writer for their saves.
 */
#include "engine/storage/SaveWriter.h"

namespace engine {

std::unique_ptr<SaveWriter> MakePlatformWriter() { return MakeThreadWriter(); }

} // namespace engine
