#pragma once

#include <QJsonArray>

// The controls of the remote page that follow from the settings table: a
// stepper for each number and a check box for each switch the table puts on
// the page, in the table's order, each in the page's section for the panel's
// page that shows it (the settings page, the message's, the advert's), with
// what the operator reads of it. The page builds them from this alone; what
// is not a number or a switch (the message field, the content choices) it
// places itself.
namespace PageControls {

// [{"key", "kind": "stepper" | "switch", "section": "display" | "marquee" |
// "advert", "label", "name"} + for a stepper {"unit", "min", "max", "step"}
// and, for a choice among a few values, {"choices": [names]}; for a switch
// {"grouped"}: whether it stands beside the others in the section's group of
// check boxes, as on the panel's settings page, rather than on a line of its
// own]. The same couple of kilobytes whatever the display holds.
QJsonArray json();

} // namespace PageControls
