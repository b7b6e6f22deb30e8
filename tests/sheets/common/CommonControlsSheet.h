// The sections of the common-controls sheet. Each draws its controls on a
// host form of its own and hands back the grabbed picture with its labels.
#pragma once

#include <QImage>

QImage checkBoxSelectorSection();
QImage rulerSplitterSection();
QImage labelProgressSection();
