// A theme mapped into memory for one pass over it, guarded against the file shrinking meanwhile.
//
// Reading a large theme through a mapping spares the copy that read() makes of every byte.  The
// price of a mapping is that a file cut short by another program while it is mapped (an editor
// saving in place) turns the next read past its new end into SIGBUS, which would kill the program.
// The guard takes that signal for the mappings it knows: it puts a page of zeros where the file's
// page was, marks the mapping as cut, and the reader then reports the file as unreadable instead
// of using what it read.  A SIGBUS elsewhere goes to whatever handled it before (by default, the
// end of the program, as without the guard).
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::interne {

class Projection {
public:
  // Maps `taille` bytes of the open file `fd` for reading; valide() is false when it cannot (no
  // room among the guarded mappings, or mmap refused), and the caller reads the file otherwise.
  Projection(int fd, std::size_t taille);
  ~Projection();
  Projection(const Projection&) = delete;
  Projection& operator=(const Projection&) = delete;

  bool valide() const { return debut_ != nullptr; }
  const char* debut() const { return debut_; }
  std::size_t taille() const { return taille_; }
  // Whether the file was found shorter than the mapping: the bytes read may hold zeros.
  [[nodiscard]] bool coupee() const;
  // The bytes before `position` will not be read again: their pages leave the program's memory
  // (they stay in the system's cache), so that a pass over a large theme does not hold it all.
  void oublierAvant(std::size_t position);
  // Everything read so far leaves the program's memory, for one more pass from the start (a
  // gathering of records in an order of their own reads the mapping forward several times).
  void oublierTout();

private:
  const char* debut_ = nullptr;
  std::size_t taille_ = 0, oublie_ = 0;
  int emplacement_ = -1;
};

} // namespace orv::interne
