/*
 * Builds ListIndexError's message from the index it keeps.
 */
#include "core/errors.h"

namespace mv {

ListIndexError::ListIndexError(long long index)
    : Error("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

}  // namespace mv
