#pragma once
// The drum machine's pattern and song model (being built).
namespace velorin {
}  // namespace velorin
