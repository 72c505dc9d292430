#include <QSignalBlocker>

#include "app/Unit1.h"
#include "link/PortList.h"

void TForm1::FillPortList() {
    std::vector<std::string> entries;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        entries.push_back(ComboBox1->itemText(i).toStdString());
    }
    devlink::FillPortList(os_, entries);

    // Refilling the list is no operator change: keep the text and stay silent.
    const QSignalBlocker blocker(ComboBox1);
    const QString text = ComboBox1->currentText();
    ComboBox1->clear();
    for (const std::string& entry : entries) {
        ComboBox1->addItem(QString::fromStdString(entry));
    }
    ComboBox1->setEditText(text);
}
