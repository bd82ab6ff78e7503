#!/usr/bin/env python3
"""Writes the object-model descriptions of the address book, versions 1 to 18,
into resources/Models/KTCoreContact/<version>.json, and the migration
configuration KTCMContactListMigration.plist beside them.

Every version is derived from the current one by the changes each release
made: plain date attributes up to version 10, the "printMark" flag up to 13,
no social slots up to 7, no manual-order indexes before 15, no card display
type before 17, no unique identifiers, image list or collapse flags before 18.

  make_models.py [OUTPUT_DIR]
"""
import json
import os
import plistlib
import sys

LOC = ["home", "office", "etc"]
CURRENT = 18


def s(n):
    return {"name": n, "type": "string"}


def t(n, ty, **kw):
    d = {"name": n, "type": ty}
    d.update(kw)
    return d


def rel(n, dest, inv, many=False, rule="nullify", ordered=False):
    d = {"name": n, "destination": dest, "inverse": inv, "toMany": many, "deleteRule": rule}
    if ordered:
        d["ordered"] = True
    return d


NODATE = -9223372036854775808
SLOTS = [("PhoneItem", 10, "id", "phoneDevice", "PhoneItems"),
         ("EMailItem", 5, "id", "device", "EMailItems"),
         ("URLItem", 5, "url", "urlType", "UrlItems"),
         ("InstantMessageItem", 10, "id", "iMDomain", "InstantMessageItems"),
         ("SocialItem", 10, "id", "socialDomain", "SocialItems")]
MANUAL = ["varnoModeCustomIndex", "aisatsujoModeCustomIndex", "giftModeCustomIndex",
          "appointmentModeCustomIndex", "invitationModeCustomIndex", "communicationLogModeCustomIndex"]


def int64date(n, v):
    if v <= 10:
        return t(n[:-4] if n.endswith("Data") else n.replace("Data", ""), "date")
    return t(n, "int64", default=NODATE)


def archdate(n, v):
    if v <= 10:
        return t(n.replace("Data", ""), "date")
    return t(n, "binary", allowedClasses=["NSDate"])


def contact(v):
    a = [s(n) for n in ["lastName", "firstName", "lastNamePronunciation", "firstNamePronunciation",
                        "middleName", "middleNamePronunciation", "maidenName", "maidenNamePronunciation",
                        "nickName", "formerName", "honorificName", "sex", "bloodType", "personality", "hobby"]]
    a += [s("memoLine%d" % i) for i in range(1, 6)]
    a += [s("appendixInf%d" % i) for i in range(1, 4)]
    a += [s(n) for n in ["organizationName", "organizationNamePronunciation", "departmentLine1",
                         "departmentLine2", "jobTitle"]]
    a.append(t("occupationToPrint", "bool", default=False))
    for p in LOC:
        a.append(s(p + "PostCode"))
        a += [s("%sAddressLine%d" % (p, i)) for i in range(1, 4)]
        a += [s(p + "Country"), s(p + "NearestStation")]
        a.append(t(p + "SpecialNum", "bool", default=False))
        a.append(t(p + "ContactItemsOrder", "binary", allowedClasses=["NSArray", "NSString", "NSNumber"]))
    a.append(s("defaultPrintTargetLocation"))
    if v >= 14:
        a.append(t("printStatus", "int16", default=1))
    else:
        a.append(t("printMark", "bool", default=False))
    a.append(t("senderNumber", "int16", default=-1))
    a.append(t("checkMark", "bool", default=False))
    a += [s("duplicateName"), t("picture", "binary"), s("abUniqueId")]
    for n in ["dateOfBirthData", "dateOfCreationData", "lastUpdateData"]:
        a.append(int64date(n, v))
    if v >= 18:
        a.append(t("uniqueID", "string", accessors=False))
        a.append(t("imageRegisterData", "binary", accessors=False,
                   allowedClasses=["NSArray", "NSDictionary", "NSString", "NSNumber", "NSData", "NSDate"]))
    if v >= 15:
        a += [t(n, "int64", default=0, namesLast=True) for n in MANUAL]
    r = []
    for ent, _, _, _, suffix in SLOTS:
        if ent == "SocialItem" and v <= 7:
            continue
        for p, inv in zip(LOC, ["contactXMLItemHome", "contactXMLItemOffice", "contactXMLItemEtc"]):
            r.append(rel(p + suffix, ent, inv, rule="cascade"))
    r.append(rel("jointNameItems", "JointNameItem", "contactXMLItem", rule="cascade"))
    r.append(rel("historyItem", "HistoryItem", "contactXMLItem", rule="cascade"))
    r.append(rel("syncMultiValueIds", "SyncMultiValueIds", "contactXMLItem", rule="cascade"))
    r.append(rel("eventItems", "EventItem", "contactXMLItem", True, "cascade"))
    r.append(rel("groupAndListItems", "GroupAndListItem", "contactXMLItem", True, "cascade"))
    r.append(rel("occupationHistory", "OccupationHistory", "contactXMLItem", True, "cascade", ordered=True))
    for k in ["Greeting", "Gift", "Appointment", "Invitation", "CommunicationLog"]:
        r.append(rel("history%sItems" % k, "History%sItem" % k, "contactXMLItem", True, "cascade"))
    return {"name": "ContactXMLItem", "attributes": a, "relationships": r}


def joint(v):
    a = []
    for i in range(1, 21):
        a += [s("name%d" % i), s("namePronunciation%d" % i), s("honorificName%d" % i), s("relation%d" % i)]
        a.append(t("dateOfBirth%d" % i, "date") if v <= 10 else t("dateOfBirthData%d" % i, "int64", default=NODATE))
        a.append(t("isToPrint%d" % i, "bool", default=False))
    return {"name": "JointNameItem", "attributes": a,
            "relationships": [rel("contactXMLItem", "ContactXMLItem", "jointNameItems"),
                              rel("events", "EventItem", "jointName", True)]}


def slot(ent, count, val, label, suffix):
    a = []
    for i in range(1, count + 1):
        a += [s("%s%d" % (val, i)), s("%s%d" % (label, i))]
    r = [rel("contactXMLItemHome", "ContactXMLItem", "home" + suffix),
         rel("contactXMLItemOffice", "ContactXMLItem", "office" + suffix),
         rel("contactXMLItemEtc", "ContactXMLItem", "etc" + suffix)]
    return {"name": ent, "attributes": a, "relationships": r}


def event(v):
    a = [t("eventType", "int32", default=0), t("eventCycle", "int32", default=0),
         t("eventCycleCount", "int32", default=0),
         archdate("eventStartDateData", v), archdate("eventEndDateData", v),
         t("eventIsWholeDay", "bool", default=False), t("eventHolidayFlag", "bool", default=False),
         s("eventSummary"), s("eventDetail"), s("eventAt"), s("eventWithWhom"), s("withWhom")]
    return {"name": "EventItem", "attributes": a,
            "relationships": [rel("contactXMLItem", "ContactXMLItem", "eventItems"),
                              rel("jointName", "JointNameItem", "events")]}


def occupation(v):
    a = [s("organizationName"), s("organizationNamePronunciation"), s("departmentLine1"),
         s("departmentLine2"), s("jobTitle"), archdate("finalUpdateData", v)]
    return {"name": "OccupationHistory", "attributes": a,
            "relationships": [rel("contactXMLItem", "ContactXMLItem", "occupationHistory")]}


ARCH_ANY = ["NSArray", "NSDictionary", "NSString", "NSNumber", "NSData", "NSDate",
            "NSSortDescriptor", "NSPredicate", "NSCompoundPredicate", "NSComparisonPredicate",
            "NSExpression", "KTCMEventFilter", "KTSearchRuleSet", "KTSearchRule"]


def root(v):
    a = [t("majorVersion", "int16", default=0), t("minorVersion", "int16", default=0), s("fileName"),
         t("currentRecord", "int32", default=0), t("nowYear", "int16", default=0),
         t("showMiddleName", "int16", default=0), s("password"), s("sortKey"),
         t("displayItems", "binary", allowedClasses=ARCH_ANY)]
    for k in ["gift", "appointment", "invitation", "communicationLog"]:
        a.append(t(k + "EventFilter", "binary", allowedClasses=ARCH_ANY))
    a += [archdate("dateOfCreationData", v), archdate("lastUpdateData", v)]
    if v >= 18:
        a.append(t("uniqueID", "string", accessors=False))
    r = []
    for k in ["Greeting", "Gift", "Appointment", "Invitation", "CommunicationLog"]:
        r.append(rel("history" + k, "History" + k, "contactXML", rule="cascade"))
    for k in ["Varno", "Greeting", "Gift", "Contact"]:
        r.append(rel("sectionSetting" + k, "SectionSetting" + k, "contactXML", rule="cascade"))
    return {"name": "ContactXML", "attributes": a, "relationships": r}


def groups():
    g = {"name": "GroupInfItem", "attributes": [
        t("groupID", "uint32", default=0), s("groupName"), t("groupTypeID", "int32", default=0), s("groupType"),
        t("groupSubTypeID", "int32", default=0), t("predicate", "binary", allowedClasses=ARCH_ANY),
        t("sortKey", "binary", allowedClasses=ARCH_ANY), t("displayItems", "binary", allowedClasses=ARCH_ANY),
        t("showOnTheList", "bool", default=True), s("groupComment")],
        "relationships": [rel("groupAndListItems", "GroupAndListItem", "groupInfo", True, "cascade")]}
    m = {"name": "GroupAndListItem", "attributes": [
        t("groupID", "int32", default=0), s("printTargetLocation"), t("isFacePrinted", "bool", default=False),
        t("isBackPrinted", "bool", default=False), s("lineComment")],
        "relationships": [rel("contactXMLItem", "ContactXMLItem", "groupAndListItems"),
                          rel("groupInfo", "GroupInfItem", "groupAndListItems")]}
    return [g, m]


def layouts(v):
    f = lambda n: t(n, "float", default=0)
    i32 = lambda n: t(n, "int32", default=0)
    card = [f("posX"), f("posY"), f("width"), f("height"), f("addressViewHeight"), f("infoViewHeight"),
            t("isWindowVisible", "bool", default=True), i32("selectedAddressViewID"), i32("selectedInfoViewID"),
            i32("companyContactType"), i32("toolbarDisplayMode"), i32("toolbarSizeMode")]
    if v >= 17:
        card.append(t("displayType", "int64", default=0, accessors=False))
    if v >= 18:
        card.append(t("isCardViewCollapsed", "bool", default=False, accessors=False))
        card.append(t("isGroupViewCollapsed", "bool", default=False, accessors=False))
    lst = [f("posX"), f("posY"), f("width"), f("height"), f("groupListViewWidth"),
           t("isToolbarVisible", "bool", default=True), i32("toolbarDisplayMode"), i32("toolbarSizeMode"),
           i32("selectedGroupID"), t("groupListColumnSetting", "binary", allowedClasses=ARCH_ANY)]
    return [
        {"name": "CardWindowStatus", "attributes": card},
        {"name": "ListWindowStatus", "attributes": lst},
        {"name": "GroupInfoPanelStatus", "attributes": [f("posX"), f("posY")]},
        {"name": "ContactListPrintSetting", "attributes": [
            t("presets", "transformable"), t("selectedPresetIndex", "int16", default=0),
            t("customNameDict", "transformable")]},
        {"name": "CustomItemName", "attributes": [s("identifier"), s("name")]},
        {"name": "TemplateItem", "attributes": [s("propertyName"), i32("seq"), i32("width")]},
    ]


def sections():
    b = lambda n: t(n, "bool", default=False)
    i16 = lambda n: t(n, "int16", default=0)
    back = lambda k: [rel("contactXML", "ContactXML", "sectionSetting" + k)]
    return [
        {"name": "AbstractSectionSetting", "abstract": True,
         "attributes": [i16("grouping"), b("groupByOfficeName")]},
        {"name": "SectionSettingVarno", "parent": "AbstractSectionSetting", "relationships": back("Varno")},
        {"name": "SectionSettingGreeting", "parent": "AbstractSectionSetting",
         "attributes": [b("filterSentEnabled"), i16("filterSentYears"), b("filterRecievedEnabled"),
                        i16("filterRecievedYears"), b("filterMemoEnabled"), i16("filterMemoYears")],
         "relationships": back("Greeting")},
        {"name": "SectionSettingGift", "parent": "AbstractSectionSetting",
         "attributes": [b("filterDateEnabled"), i16("filterDate"), i16("filterDateOperator"), i16("filterDateRange"),
                        b("filterEventNameEnabled"), s("filterEventName"), b("filterSubTypeEnabled"),
                        s("filterSubType")],
         "relationships": back("Gift")},
        {"name": "SectionSettingContact", "parent": "AbstractSectionSetting",
         "attributes": [b("filterDateEnabled"), i16("filterDate"), i16("filterDateOperator"), i16("filterDateRange"),
                        b("filterEventNameEnabled"), s("filterEventName"), i16("filterEventNameOperator")],
         "relationships": back("Contact")},
    ]


RIREKI_SLOTS = ["Now", "Next", "1", "2", "3", "4"]


def history(v):
    a = []
    for sl in RIREKI_SLOTS:
        for d in ["My", "Your"]:
            for m in ["Card", "Mail"]:
                for o in ["NY", "HS", "ETC"]:
                    a.append(t("rireki%s%s%s%s" % (sl, d, m, o), "int16", default=1))
            a.append(s("rireki%s%sMemo" % (sl, d)))
    out = [{"name": "HistoryItem", "generate": False, "attributes": a,
            "relationships": [rel("contactXMLItem", "ContactXMLItem", "historyItem")]},
           {"name": "AbstractHistory", "abstract": True,
            "attributes": [t("columnSettings", "binary", allowedClasses=ARCH_ANY), s("sortKey"),
                           t("sortAscending", "bool", default=True)]}]
    for k in ["Greeting", "Gift", "Appointment", "Invitation", "CommunicationLog"]:
        e = {"name": "History" + k, "parent": "AbstractHistory",
             "relationships": [rel("contactXML", "ContactXML", "history" + k)]}
        if k == "Greeting":
            e["attributes"] = [t("numberOfYearsToShow", "int16", default=5)]
            e["relationships"].append(rel("historyGreetingCategories", "HistoryGreetingCategory",
                                          "historyGreeting", True, "cascade"))
        out.append(e)
    out.append({"name": "HistoryGreetingCategory", "attributes": [
        s("name"), t("priorityForEditing", "int16", default=0), t("orderNumber", "int32", default=0),
        t("display", "bool", default=True), t("displayEditable", "bool", default=True),
        t("inEditList", "bool", default=True), t("isUserDefined", "bool", default=False)],
        "relationships": [rel("historyGreeting", "HistoryGreeting", "historyGreetingCategories"),
                          rel("historyGreetingItems", "HistoryGreetingItem", "historyGreetingCategory", True,
                              "cascade")]})
    out.append({"name": "HistoryGreetingItem", "attributes": [
        t("year", "int16", default=0), t("sent", "int16", default=0), t("recieved", "int16", default=0),
        s("memo"), s("memoRecieved")],
        "relationships": [rel("contactXMLItem", "ContactXMLItem", "historyGreetingItems"),
                          rel("historyGreetingCategory", "HistoryGreetingCategory", "historyGreetingItems")]})
    out.append({"name": "AbstractHistoryItem", "abstract": True})
    date = (lambda: t("date", "date")) if v <= 10 else (lambda: t("dateData", "int64", default=NODATE))
    items = {
        "Gift": [s("eventName"), s("name"), t("category", "int16", default=0), s("subtype"),
                 t("amount", "int32", default=0), s("memo")],
        "Appointment": [s("eventName"), t("sent", "bool", default=False), t("recieved", "bool", default=False),
                        t("result", "int16", default=0), s("memo")],
        "Invitation": [s("eventName"), s("materialName"), t("quantity", "int32", default=0), s("memo")],
        "CommunicationLog": [s("eventName"), s("memo")],
    }
    for k, attrs in items.items():
        out.append({"name": "History%sItem" % k, "parent": "AbstractHistoryItem",
                    "attributes": [date()] + attrs,
                    "relationships": [rel("contactXMLItem", "ContactXMLItem", "history%sItems" % k)]})
    out.append({"name": "SyncMultiValueIds", "attributes": [
        t("phoneIds", "binary"), t("emailIds", "binary"), t("urlIds", "binary"), t("imIds", "binary"),
        t("socialIds", "binary"), t("jointNameIds", "binary"), t("isArchive", "bool", default=False),
        t("lastId", "int64", default=0)],
        "relationships": [rel("contactXMLItem", "ContactXMLItem", "syncMultiValueIds")]})
    out.append({"name": "SyncResult", "attributes": [t("syncResult", "binary", allowedClasses=ARCH_ANY)]})
    return out


def model(v):
    ents = [root(v), contact(v), joint(v)]
    for ent, count, val, label, suffix in SLOTS:
        if ent == "SocialItem" and v <= 7:
            continue
        ents.append(slot(ent, count, val, label, suffix))
    ents += [event(v), occupation(v)] + groups() + layouts(v) + sections() + history(v)
    return {"name": "KTCoreContact", "version": v, "entities": ents}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Models", "KTCoreContact")
    os.makedirs(out, exist_ok=True)
    for v in range(1, CURRENT + 1):
        with open(os.path.join(out, "%d.json" % v), "w", encoding="utf-8") as f:
            json.dump(model(v), f, ensure_ascii=False, indent=1)
            f.write("\n")
    # The migration configuration: every version, the conversion command run
    # after a store was copied into versions 8 and later.
    info = {}
    for v in range(1, CURRENT + 1):
        entry = {"ModelName": "KTCoreContact/%d" % v}
        if v >= 8:
            entry["AfterMigrationCommandName"] = "KTCoreContact_DataModel_%d_after" % v
        info[str(v)] = entry
    with open(os.path.join(out, "KTCMContactListMigration.plist"), "wb") as f:
        plistlib.dump({"CurrentModel": str(CURRENT), "ModelInfo": info}, f)


if __name__ == "__main__":
    main()
