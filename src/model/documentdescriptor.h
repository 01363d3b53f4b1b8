#pragma once

#include "displayrow.h"
#include "documenttype.h"

#include <QString>

#include <array>

class JsonReader;

// Where a document keeps one list of its categories: under `key`, an array
// whose entries name their category under `nameKey`; or, without a
// `nameKey`, an object whose keys are the categories' names.
struct CategoryList
{
    const char *key = nullptr;
    const char *nameKey = nullptr;
};

// Everything the program knows of one type of results document: its names,
// where it keeps the categories a screen's choice filters, and what it shows.
// The table of every type is in documenttype.cpp.
struct DocumentDescriptor
{
    DocumentType::Type type;
    // As the document names its type in `dataType`, and a stored choice.
    const char *wireName;
    // What the operator reads of the document on screen ("Classement"), and
    // of the type in a choice of types ("Classements").
    const char *label;
    const char *choiceLabel;
    // Its lists of categories, in the order a choice offers their names; the
    // slots it does not use have no key.
    std::array<CategoryList, 2> categoryLists;
    // The title above the list, and the rows in display order, of a document
    // whose categories the screen's choice has already filtered.
    QString (*title)(const JsonReader &document);
    DisplayRows (*rows)(const JsonReader &document);
    // Whether the title names the list, so that a document of another title
    // starts another list, or counts how far the list went (a ranking's
    // volleys).
    bool titleNamesTheList = true;
};

namespace DocumentType {

const DocumentDescriptor &descriptor(Type type);

} // namespace DocumentType
