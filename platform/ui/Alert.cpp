/*
 * Runs an Alert through the presenters of the Backends in use, turning the presenter's button
 * index into FirstButtonReturn plus that index. Without a presenter, the alert goes to the log and
 * the first button answers.
 */
#include "platform/ui/Alert.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Backends.h"

namespace platform {

namespace {

// An index outside the buttons counts as the first button. For example, 5 with two buttons, or -1,
// both give FirstButtonReturn.
int responseFor(int index, size_t buttons) {
    if (index < 0 || index >= static_cast<int>(buttons)) index = 0;
    return Alert::FirstButtonReturn + index;
}

}  // namespace

int Alert::runModal() {
    // An alert without buttons gets "OK", so index 0 always exists for the presenter and for
    // responseFor.
    if (m_buttons.empty()) m_buttons.push_back("OK");
    const Presenter& presenter = Backends::current().alerts;
    if (!presenter) {
        logf("Alert: %s %s", m_message.c_str(), m_informative.c_str());
        return FirstButtonReturn;
    }
    return responseFor(presenter(*this), m_buttons.size());
}

Alert::Withdraw Alert::beginSheetModal(std::function<void(int)> answered) {
    if (m_buttons.empty()) m_buttons.push_back("OK");
    const SheetPresenter& presenter = Backends::current().alertSheets;
    // Without a presenter of sheets, one that answers at once (a test's) or none (headless).
    if (!presenter) {
        // The answer arrives synchronously, before this method returns. The returned withdraw does
        // nothing, since nothing stays up.
        answered(runModal());
        return [] {};
    }
    // The button count is captured now, so the index is checked against the buttons the alert was
    // shown with.
    return presenter(*this, [answered = std::move(answered), buttons = m_buttons.size()](
                                int index) { answered(responseFor(index, buttons)); });
}

}  // namespace platform
