#include "instrument/link/GpibBoards.h"

#include "instrument/link/LinkTransport.h"

namespace ivra {

struct GpibBoards::Impl {};

GpibBoards::GpibBoards() : m_impl(std::make_unique<Impl>()) {}

GpibBoards::~GpibBoards() = default;

LinkTransport* GpibBoards::transport(Board) const { return nullptr; }

void GpibBoards::configure(int, int, const QString&) {}

int GpibBoards::writePaced(const char*, int) { return 0; }

}  // namespace ivra
