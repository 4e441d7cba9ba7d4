#include "ui/shell/EntryListModel.h"

#include "core/Document.h"

EntryListModel::EntryListModel(Document& Doc, QObject* parent)
    : QAbstractListModel(parent)
    , doc_(Doc)
{
    connect(&doc_, &Document::EntriesAboutToBeInserted, this, [this](int First, int Last) {
        begin();
        beginInsertRows(QModelIndex(), First, Last);
    });
    connect(&doc_, &Document::EntriesInserted, this, [this] {
        endInsertRows();
        end();
    });
    connect(&doc_, &Document::EntriesAboutToBeRemoved, this, [this](int First, int Last) {
        begin();
        beginRemoveRows(QModelIndex(), First, Last);
    });
    connect(&doc_, &Document::EntriesRemoved, this, [this] {
        endRemoveRows();
        end();
    });
    connect(&doc_, &Document::EntriesAboutToBeReset, this, [this] {
        begin();
        beginResetModel();
    });
    connect(&doc_, &Document::EntriesReset, this, [this] {
        changedFirst_ = changedLast_ = -1;
        endResetModel();
        end();
    });
    // Scattered rows taken out in one pass: the views start over.
    connect(&doc_, &Document::EntriesAboutToBeRemovedAt, this, [this] {
        begin();
        beginResetModel();
    });
    connect(&doc_, &Document::EntriesRemovedAt, this, [this] {
        changedFirst_ = changedLast_ = -1;
        endResetModel();
        end();
    });
    connect(&doc_, &Document::EntriesChanged, this, [this](int First, int Last, EntryList List) {
        // A row shows the text and the time line, not the dialogue prefix.
        if (List == EntryList::ScriptDialog || inChange_)
            return;
        // A bulk change reports its changed rows once, as one range, at its end.
        if (doc_.Selection.BrowBoxUpdating()) {
            changedFirst_ = changedFirst_ < 0 ? First : qMin(changedFirst_, First);
            changedLast_ = qMax(changedLast_, Last);
            return;
        }
        Q_EMIT dataChanged(index(First), index(Last));
    });
    connect(&doc_.Selection, &EntrySelection::BrowBoxUpdatingChanged, this, [this](bool Updating) {
        if (Updating || changedFirst_ < 0)
            return;
        const int last = qMin(changedLast_, rowCount() - 1);
        if (changedFirst_ <= last)
            Q_EMIT dataChanged(index(changedFirst_), index(last));
        changedFirst_ = changedLast_ = -1;
    });
}

void EntryListModel::begin()
{
    inChange_ = true;
}

void EntryListModel::end()
{
    inChange_ = false;
    Q_EMIT ChangeFinished();
}

int EntryListModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : doc_.Count();
}

QVariant EntryListModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole))
        return {};
    // Inside a bulk change the texts may run short of the time lines.
    const QString text = doc_.Items().value(Index.row());
    if (Role == Qt::DisplayRole)
        return text;
    // Assistive technology reads a row as it is drawn: number, times, text.
    return QString::number(Index.row() + 1) + u' ' + doc_.TimeList().value(Index.row()) + u' ' + text;
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

#include "moc_EntryListModel.cpp"
