#pragma once
#include "app/Prompter.h"

// The prompter of the program: modal message boxes with Chinese buttons.
class TMessageBoxPrompter : public TPrompter {
public:
    void Message(Icon icon, const QString &text) override;
    bool OkCancel(Icon icon, const QString &text) override;
    bool OkCancelDestructive(Icon icon, const QString &text) override;
    bool YesNo(Icon icon, const QString &text) override;
    Answer YesNoCancel(Icon icon, const QString &text) override;
    QString FileName(bool forSaving, const QString &title, const QString &filter, const QString &suggested) override;
    std::optional<QString> Text(const QString &title, const QString &label, const QString &suggested) override;

    // While one lives, save dialogs do not ask about replacing an existing
    // file: the window that opened them asks itself, once.
    class TCallerAsksBeforeReplacing {
    public:
        TCallerAsksBeforeReplacing();
        ~TCallerAsksBeforeReplacing();
        TCallerAsksBeforeReplacing(const TCallerAsksBeforeReplacing &) = delete;
        TCallerAsksBeforeReplacing &operator=(const TCallerAsksBeforeReplacing &) = delete;

    private:
        bool m_before;
    };
};
