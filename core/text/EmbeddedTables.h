#pragma once
// The translation tables compiled into the library. Each array is generated
// from text/tables/TEXTS_<code>.txt at build time (see EmbedTable.cmake); it
// holds the file's bytes unchanged plus a terminating zero that SIZE leaves out.

#include <cstddef>

namespace tessaland::embedded {

extern const unsigned char TEXTS_EN[];
extern const std::size_t TEXTS_EN_SIZE;
extern const unsigned char TEXTS_DE[];
extern const std::size_t TEXTS_DE_SIZE;
extern const unsigned char TEXTS_FR[];
extern const std::size_t TEXTS_FR_SIZE;
extern const unsigned char TEXTS_BG[];
extern const std::size_t TEXTS_BG_SIZE;

}  // namespace tessaland::embedded
