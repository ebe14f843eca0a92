/*
 * Sends every message box through show(). When a test answerer is set, show() hands it the
 * request; the answerer is held in a function-local static. Otherwise show() builds a modal
 * QMessageBox with its line breaks normalised and plain-text format. The convenience calls only
 * fill in a MessageBoxRequest, and ScopedAnswerer saves and restores the answerer so that scopes
 * can nest.
 */
#include "platform/MessageBox.h"

#include "platform/Application.h"

namespace tenvara {

namespace {
MessageBox::Answerer& answerer() {
    static MessageBox::Answerer current;
    return current;
}
}  // namespace

QMessageBox::StandardButton MessageBox::show(const MessageBoxRequest& request) {
    // An answerer gets the request's raw text, before displayText normalises its breaks.
    if (answerer()) return answerer()(request);
    QMessageBox box(request.icon, request.caption, displayText(request.text), request.buttons,
                    request.parent);
    // Texts may carry what a web page or a file said: never render it as markup.
    box.setTextFormat(Qt::PlainText);
    // Kept with the window it answers for, so it cannot be minimised alone; still placed on its
    // own.
    if (!request.parent) Application::keepWithOwner(&box, Application::dialogOwner());
    // When no default is given here, QMessageBox picks its own.
    if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString MessageBox::withFullStop(const QString& message) {
    // Compares the last UTF-16 unit with ".". "Disk full" becomes "Disk full.", while an ending of
    // ".", "!" or ")" sorts at or below "." and is left as it is.
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

void MessageBox::showError(const QString& message) {
    show({Application::instance().title(), withFullStop(message), QMessageBox::Critical,
          QMessageBox::Ok});
}

void MessageBox::showMessage(const QString& text) {
    show({Application::instance().title(), text, QMessageBox::NoIcon, QMessageBox::Ok});
}

void MessageBox::information(const QString& caption, const QString& text) {
    show({caption, text, QMessageBox::Information, QMessageBox::Ok});
}

void MessageBox::warning(const QString& caption, const QString& text) {
    show({caption, text, QMessageBox::Warning, QMessageBox::Ok});
}

QMessageBox::StandardButton MessageBox::question(const QString& caption, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    return show({caption, text, QMessageBox::Question, buttons});
}

void MessageBox::setAnswerer(Answerer a) { answerer() = std::move(a); }

// The current answerer is copied before the new one is moved in, so the destructor restores
// exactly what was there.
MessageBox::ScopedAnswerer::ScopedAnswerer(Answerer a) : previous_(answerer()) {
    answerer() = std::move(a);
}

MessageBox::ScopedAnswerer::~ScopedAnswerer() { answerer() = std::move(previous_); }

QString MessageBox::displayText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // For "a\r\n\nb", the CR LF pair gives one line feed and the lone LF gives a second, so the
    // result is "a\n\nb".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += u'\n';
        // A CR LF or LF CR pair is one break.
        if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') &&
            text[i + 1] != c)
            ++i;
    }
    return out;
}

}  // namespace tenvara
