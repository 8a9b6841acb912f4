#pragma once

#include <QString>

#include <utility>

namespace vd {

// The outcome of an operation that can fail with a reason the user must read: done, or failed with a
// Turkish message for the operator. A window only shows the message; the logic has decided everything.
class Result {
public:
    Result() = default; // done
    static Result failure(QString message)
    {
        Result r;
        r.m_failed = true;
        r.m_message = std::move(message);
        return r;
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return m_message; } // empty when done

private:
    bool m_failed = false;
    QString m_message;
};

} // namespace vd
