#pragma once
#include "data/RecordSet.h"
#include <QString>

// One entry of the user's Tools menu, a row of the link table.
class TLink {
public:
    // lpFile of a web link: the address is in lpParameters.
    static QString WebLinkFile() { return QStringLiteral("IEXPLORE.EXE"); }

    int Id = -1; // -1 until stored
    int GroupId = 0;
    QString Title;
    QString lpFile;
    QString lpParameters;
    QString Note;

    // Copies the stored row; false (object unchanged) when the id names no single row.
    bool Load(int id);
    // Each true when exactly one row was written; Insert leaves Id as it is.
    bool Insert();
    bool Update();
    bool Delete();
    // A web link opens its address in the default browser, a program starts
    // with its parameters, anything else opens with its default application.
    // Whether the target opened is not reported.
    void Run() const;

    bool IsWebLink() const { return lpFile.compare(WebLinkFile(), Qt::CaseInsensitive) == 0; }
    // The program's arguments: the parameters split as a shell would, except
    // that the editor's untouched address placeholder is no argument.
    QStringList Arguments() const;

private:
    TDBParameters values() const;
};

// Every link in Id order, as the Tools menu and its setup window list them.
class TLinkSet : public TRecordSet {
public:
    TLinkSet();
    TField *IdFld, *TitleFld, *lpFileFld, *lpParametersFld, *NoteFld;
};
