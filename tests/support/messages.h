#pragma once

#include "kit/application.h"

#include <QList>
#include <QString>
#include <functional>

namespace support {

struct Message
{
    kit::MessageKind kind;
    QString caption;
    QString text;
};

// Records the message dialogs and error boxes the code under test shows, instead of opening
// them, for as long as it lives; then the real boxes are back.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    const QList<Message> &shown() const { return m_shown; }
    qsizetype size() const { return m_shown.size(); }
    bool isEmpty() const { return m_shown.isEmpty(); }
    const Message &at(qsizetype i) const { return m_shown.at(i); }
    const Message &operator[](qsizetype i) const { return m_shown.at(i); }

    // Runs while a recorded message stands open, as a modal box would.
    std::function<void()> duringMessage;

private:
    QList<Message> m_shown;
};

} // namespace support
