// The document's entries as an item model, one row per entry: it keeps no
// copy of the texts and passes the document's range reports on one to one
// (rows inserted, removed, changed, reset). The list's delegate draws a row
// from the document itself.
#pragma once

#include <QAbstractListModel>

class Document;

class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit EntryListModel(Document& Doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    // DisplayRole: the entry text.
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    Document& Doc() const { return doc_; }
    // Between a change's "about to" report and its end.
    bool InChange() const { return inChange_; }

Q_SIGNALS:
    // A change of rows (insert, remove, reset) has ended.
    void ChangeFinished();

private:
    void begin();
    void end();

    Document& doc_;
    bool inChange_ = false;
    // Rows changed while the views were locked.
    int changedFirst_ = -1;
    int changedLast_ = -1;
};
