/*
 * Formats I/O errors with their errno text and path, and turns any exception in flight into a
 * single error box shown through the user seam.
 */
#include "platform/error.h"

#include "platform/user.h"

#include <cstring>
#include <new>

namespace pelorin {

// For example, errno 2 on "/a.png" reads "I/O error 2: <system text> (/a.png)", where the system
// text is strerror's wording in the local encoding.
InOutError::InOutError(int errorNumber, const QString &path)
    : Error(QStringLiteral("I/O error %1: %2 (%3)")
                .arg(errorNumber)
                .arg(QString::fromLocal8Bit(std::strerror(errorNumber)), path)),
      mErrno(errorNumber)
{
}

// Must be called inside a catch handler, because the bare throw rethrows the current exception
// and, with none active, ends the program. The inner handlers run from the most specific type to
// any. noexcept holds because the outer catch swallows anything the reporting throws.
void reportEscapedException() noexcept
{
    try {
        try {
            throw;
        } catch (const Error &e) {
            showError(e.text());
        } catch (const std::bad_alloc &) {
            showError(QStringLiteral("Out of memory"));
        } catch (const std::exception &e) {
            showError(QString::fromUtf8(e.what()));
        } catch (...) {
            showError(QStringLiteral("An unexpected error occurred"));
        }
    } catch (...) {
        // Reporting itself failed (no memory for the box); nothing more can be done.
    }
}

} // namespace pelorin
