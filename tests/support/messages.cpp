/*
 * Installs a presenter that captures this recorder, so the destructor must remove it.
 */
#include "tests/support/messages.h"

namespace support {

MessageRecorder::MessageRecorder()
{
    kit::setMessagePresenter([this](kit::MessageKind kind, const QString &caption, const QString &text) {
        // Stored first, so the callback already finds it.
        m_shown.append({kind, caption, text});
        if (duringMessage)
            duringMessage();
    });
}

MessageRecorder::~MessageRecorder()
{
    kit::setMessagePresenter({});
}

} // namespace support
