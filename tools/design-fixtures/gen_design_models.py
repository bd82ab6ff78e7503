#!/usr/bin/env python3
"""Writes the design store's model descriptions, one file per schema version
(resources/Models/KTDEDesign/<version>.json), and the migration configuration.

The current schema is 17. Older schemas differ where the migration commands
convert: before 9 pictures keep their flip flags only in the effect stack,
before 12 the automatic items keep size codes instead of size values."""
import json, os, sys

CURRENT = 17
KIND_SETS = [  # (kind entity, set in DesignObjectItem, set in GroupItem)
    ("StringItem", "stringItems", "stringItems"),
    ("PictureItem", "pictureItems", "pictureItems"),
    ("DateItem", "dateItems", "dateItems"),
    ("ShapeItem", "shapeItems", "shapeItems"),
    ("SenderItem", "senderItems", "senderItems"),
    ("QRCodeItem", "qrCodeItems", "qrcodeItems"),
    ("SubitemItem", "subitemItems", "subitemItems"),
    ("CommentItem", "commentItems", "commentItems"),
    ("ReceiverPostCodeItem", "receiverPostCodeItems", "receiverPostCodeItems"),
    ("SenderPostCodeItem", "senderPostCodeItems", "senderPostCodeItems"),
    ("ReceiverAddressItem", "receiverAddressItems", "receiverAddressItems"),
    ("ReceiverNameItem", "receiverNameItems", "receiverNameItems"),
    ("CustomerBarCodeItem", "customerBarCodeItems", "customerBarCodeItems"),
    ("MaskItem", "maskItems", "maskItems"),
    ("GroupItem", "groupItems", "groupItems"),
]

TEXT_CLASSES = ["NSTextStorage", "NSAttributedString", "NSMutableAttributedString", "NSFont",
                "NSColor", "NSParagraphStyle", "NSMutableParagraphStyle", "NSDictionary",
                "NSArray", "NSString", "NSNumber", "NSData"]

def a(name, t, **kw):
    d = {"name": name, "type": t}
    d.update(kw)
    return d

def binary(name):
    return a(name, "binary", allowedClasses=TEXT_CLASSES)

def geometry(vertical=True):
    g = [a("dimensionPosX", "double"), a("dimensionPosY", "double"), a("dimensionWidth", "double"),
         a("dimensionHeight", "double"), a("dimensionAngle", "double"), a("dimensionIsFixedRatio", "bool")]
    if vertical:
        g.append(a("dimensionIsVertical", "bool"))
    return g

def kind_links(entity):
    dset = next(k for k in KIND_SETS if k[0] == entity)
    return [
        {"name": "designObjectItem", "destination": "DesignObjectItem", "inverse": dset[1]},
        {"name": "groupItem", "destination": "GroupItem", "inverse": dset[2]},
    ]

def sender_attributes(v):
    attrs = [a("deClassName", "string")] + geometry() + [a("senderID", "int64")]
    attrs += [binary("fontAttribute" + p) for p in ("PostCode", "Address", "Name", "Contact")]
    attrs.append(a("isAllFontAttribute", "bool"))
    if v >= 12:
        attrs += [a("detailFontSize" + p, "double") for p in ("PostCode", "Address", "Name", "Contact")]
    else:
        attrs += [a(n, "int64") for n in ("fontSisePostCode", "fontSizeAddress", "fontSizeName", "fontSizeContact")]
    ints = ["senderLayout1", "senderLayout2", "postCodeType", "address1ConvertType", "address2ConvertType",
            "address3ConvertType", "addressConvertHyphen", "isAddress23SizeSmall", "organizationNameThreshold",
            "depertmentArrangement", "positionNameArrangement", "nameArangement", "jointNameSingleSize",
            "jointNamejoinSize", "nameAlignment", "nameAlignmentOnlyLastName", "contactConvertType",
            "contactConvertHyphen"]
    bools = ["isPrintOrganizationLayout1", "isPrintOrganizationLayout2", "isPrintPronunciation",
             "isPostCodePlaced", "isPostCodePlacedAboveAddress", "isPostCodeMark", "isSingleLinedPostCode",
             "isPlexNumberHyphen", "isPrefectureDisplay", "isOrganizationSizeSmall", "isOrganizationNameConvert",
             "isDepartmentSizeSmall", "isJointNameJoinSingleLine", "isPrintfamilyRelation",
             "isfamilyRelationPrintNextLine", "isSideArrange1", "isSideArrange2", "isSideArrange3",
             "isSideArrange4", "isContactLine12Join", "isContactLine34Join"]
    attrs += [a(n, "int64") for n in ints] + [a(n, "bool") for n in bools]
    attrs += [a("distanceHome%d" % i, "double") for i in range(1, 6)]
    attrs += [a("distanceOrg%d" % i, "double") for i in range(1, 10)]
    attrs.append(a("fontTranscribeOfNumber", "int64"))
    return attrs

def size_attr(v, name="detailFontSize"):
    return a(name, "double") if v >= 12 else a("fontSize", "int64")

def model(v):
    E = []
    def ent(name, attrs, rels=()):
        E.append({"name": name, "generate": False, "attributes": list(attrs), "relationships": list(rels)})

    ent("DesignXML", [a("leftMargin", "double"), a("horizontalDistance", "double"), a("rowCount", "int64"),
                      a("layoutSizeW", "double"), a("topMargin", "double"), a("fileName", "string"),
                      a("verticalDistance", "double"), a("isRuler", "bool"), a("numberOfPrint", "int64"),
                      a("layoutSizeH", "double"), a("columnCount", "int64"), a("pagePaperName", "string"),
                      a("pagePrinterID", "string")],
        [{"name": "labelLayoutInfo", "destination": "LabelLayoutInfo", "inverse": "designXML"},
         {"name": "guidelineItems", "destination": "GuideLineItem", "toMany": True, "inverse": "designXML"},
         {"name": "designObjectItems", "destination": "DesignObjectItem", "toMany": True, "inverse": "designXML"}])
    ent("DesignObjectItem", [a("sequence", "decimal"), a("itemType", "int64"), a("isLocked", "bool")],
        [{"name": "designXML", "destination": "DesignXML", "inverse": "designObjectItems"}] +
        [{"name": k[1], "destination": k[0], "toMany": True, "inverse": "designObjectItem"} for k in KIND_SETS])
    ent("LabelLayoutInfo", [a("numberOfHorizontalLabels", "int64"), a("labelWidth", "double"),
                            a("paperName", "string"), a("labelHorizontalSpacing", "double"),
                            a("paperLeftMargin", "double"), a("labelVertilcalSpacing", "double"),
                            a("labelHeight", "double"), a("paperWidth", "double"), a("printOrientation", "int64"),
                            a("numberOfVerticalLabels", "int64"), a("paperHeight", "double"),
                            a("paperTopMargin", "double"), a("numberOfSkipLabels", "int64"),
                            a("numberOfLabelCopies", "int64")],
        [{"name": "designXML", "destination": "DesignXML", "inverse": "labelLayoutInfo"}])
    ent("GuideLineItem", [a("guideLineType", "int64"), a("guideLinePos", "double")],
        [{"name": "designXML", "destination": "DesignXML", "inverse": "guidelineItems"}])
    ent("DesignWindowStatus", [a("posX", "double"), a("posY", "double"), a("width", "double"),
                               a("height", "double"), a("viewMagnify", "int64"), a("toolbarSizeMode", "int64"),
                               a("toolbarDisplayMode", "int64"), a("isToolbarVisible", "bool")])
    ent("StringItem", geometry() + [a("strings", "string"), a("stringData", "string"), a("isVertical", "bool")],
        kind_links("StringItem"))
    ent("DateItem", geometry() + [a("isKanji", "bool"), a("dateFormatType", "decimal"), binary("fontAttribute")],
        kind_links("DateItem"))
    ent("DateFormatType", [a("dateFormatType", "int64")])
    ent("CommentItem", geometry() + [a("fontSize", "double"), binary("fontAttribute"), a("fontSizeType", "int64")],
        kind_links("CommentItem"))
    ent("SubitemItem", geometry() + [
        a("isAutoHonorific", "bool"), a("numberConvertType", "int64"), a("subitemName", "string"),
        a("fontSizeType", "int64"), binary("fontAttribute"), a("hyphenConvertType", "int64"),
        a("isAddSubitemName", "bool"), a("isOrganizationNameConvert", "bool"), a("fontSize", "double"),
        a("isOnlyCompany", "bool"), a("isDisableLastLine", "bool"), a("subitemType", "int64")],
        kind_links("SubitemItem"))
    ent("ItemType", [a("itemType", "int64")])
    pic = geometry() + [a("isEditable", "bool"), a("pictureData", "binary", allowedClasses=["NSImage", "NSBitmapImageRep", "NSData"]),
                        a("isBackground", "bool"), a("contrast", "int64"), a("brightness", "int64"),
                        a("saturation", "int64"), a("imageAlpha", "int64"), a("filterID", "string"),
                        a("autoAdjust", "bool"), a("filterRate", "int64")]
    if v >= 9:
        pic += [a("isFlippedVertically", "bool"), a("isFlippedHorizontally", "bool")]
    ent("PictureItem", pic, kind_links("PictureItem") + [
        {"name": "effectStack", "destination": "EffectStack", "toMany": True, "inverse": "pictureItem"},
        {"name": "maskItem", "destination": "MaskItem", "inverse": "pictureItem"}])
    ent("EffectStack", [],
        [{"name": "pictureItem", "destination": "PictureItem", "inverse": "effectStack"},
         {"name": "effectName", "destination": "EffectName", "inverse": "effectStacks"},
         {"name": "effectParameters", "destination": "EffectParameter", "toMany": True, "inverse": "effectStack"}])
    ent("EffectName", [a("effectName", "string"), a("propertyList", "binary")],
        [{"name": "effectStacks", "destination": "EffectStack", "toMany": True, "inverse": "effectName"}])
    ent("EffectParameter", [a("name", "string"), a("value", "string")],
        [{"name": "effectStack", "destination": "EffectStack", "inverse": "effectParameters"}])
    colour = ["NSColor", "NSDictionary", "NSArray", "NSString", "NSNumber", "NSData"]
    ent("ShapeItem", [a("shapeData", "binary", allowedClasses=colour), a("hatchPattern", "int64"),
                      a("fillColor1", "binary", allowedClasses=colour), a("gradiationPattern", "int64"),
                      a("fillColor2", "binary", allowedClasses=colour), a("isGradiation", "bool"),
                      a("gradiationDirection", "string")],
        kind_links("ShapeItem") + [{"name": "maskItem", "destination": "MaskItem", "inverse": "shapeItem"}])
    qr_strings = ["senderName", "eMail3", "phone2", "mailBody", "carrier", "url", "addressMemo", "mailSubject",
                  "senderNamePronunciation", "eMail2", "phone1", "errorCorrectionRate", "codeType",
                  "bookMarksubject", "textMemo", "phone3", "eMail1", "mailTo"]
    ent("QRCodeItem", geometry(False) + [a(n, "string") for n in qr_strings] +
        [a("isAutoSized", "bool"), a("version", "int64"), a("sizeOfCell", "double")], kind_links("QRCodeItem"))
    ent("QRCodeType", [a("qrCodeType", "int64")])
    ent("GroupItem", geometry(False),
        kind_links("GroupItem") + [{"name": k[2], "destination": k[0], "toMany": True, "inverse": "groupItem"}
                                   for k in KIND_SETS])
    ent("MaskItem", [], kind_links("MaskItem") + [
        {"name": "pictureItem", "destination": "PictureItem", "inverse": "maskItem"},
        {"name": "shapeItem", "destination": "ShapeItem", "inverse": "maskItem"}])
    ent("SenderItem", sender_attributes(v), kind_links("SenderItem") + [
        {"name": "senderData", "destination": "SenderData", "inverse": "senderItem"}])
    ent("SenderData", [a(n, "string") for n in ("postCode", "addressLine1", "addressLine2", "addressLine3",
                                                 "organizationName", "departmentName", "senderName")],
        [{"name": "senderItem", "destination": "SenderItem", "inverse": "senderData"},
         {"name": "senderPhoneItems", "destination": "SenderPhoneItem", "toMany": True, "inverse": "senderData"},
         {"name": "emailItems", "destination": "SenderEmailItem", "toMany": True, "inverse": "senderData"},
         {"name": "imItems", "destination": "SenderIMItem", "toMany": True, "inverse": "senderData"},
         {"name": "senderJointNameItems", "destination": "SenderJointNameItem", "toMany": True, "inverse": "senderData"},
         {"name": "senderURLItems", "destination": "SenderURLItem", "toMany": True, "inverse": "senderData"}])
    back = [{"name": "senderData", "destination": "SenderData"}]
    for name, attrs, inv in (("SenderPhoneItem", [a("phoneNumber", "string"), a("phoneDevice", "string")], "senderPhoneItems"),
                             ("SenderEmailItem", [a("emailAddress", "string"), a("emailDomain", "string")], "emailItems"),
                             ("SenderIMItem", [a("imID", "string"), a("imDomain", "string")], "imItems"),
                             ("SenderJointNameItem", [a("name", "string"), a("familyRelation", "string"), a("isToPrint", "bool")], "senderJointNameItems"),
                             ("SenderURLItem", [a("url", "string")], "senderURLItems")):
        ent(name, attrs, [dict(back[0], inverse=inv)])
    postcode = geometry(False) + [binary("fontAttribute"), size_attr(v), a("postCodePrintType", "int64"),
                                  a("distance1", "double"), a("distance2", "double"), a("distance3", "double")]
    ent("ReceiverPostCodeItem", postcode, kind_links("ReceiverPostCodeItem"))
    ent("SenderPostCodeItem", postcode + [a("senderID", "int64")], kind_links("SenderPostCodeItem"))
    ent("ReceiverAddressItem", geometry() + [binary("fontAttribute"), size_attr(v),
        a("address1ConvertType", "int64"), a("address2ConvertType", "int64"), a("address3ConvertType", "int64"),
        a("convertHyphen", "int64"), a("isAddress23SizeSmall", "int64"), a("isPlexNumberHyphen", "bool"),
        a("isPrefectureDisplay", "bool"), a("distance1", "double"), a("distance2", "double")],
        kind_links("ReceiverAddressItem"))
    ent("ReceiverNameItem", geometry() + [binary("fontAttribute"), size_attr(v),
        a("isOrganizationSizeSmall", "bool"), a("isOrganizationNameConvert", "bool"),
        a("organizationNameThreshold", "int64"), a("isDepartmentSizeSmall", "bool"),
        a("depertmentArrangement", "int64"), a("positionNameArrangement", "int64"), a("isNameHonorific", "bool"),
        a("isHonorificTitleSizeSmall", "bool"), a("nameArangement", "int64"), a("isJointNameJoinSingleLine", "bool"),
        a("jointNameSingleSize", "int64"), a("jointNamejoinSize", "int64"), a("nameAlignment", "int64"),
        a("nameAlignmentOnlyLastName", "int64")] + [a("distanceHome%d" % i, "double") for i in range(1, 6)] +
        [a("distanceOrg%d" % i, "double") for i in range(1, 9)], kind_links("ReceiverNameItem"))
    ent("CustomerBarCodeItem", geometry() + [a("barCodeWidth", "int64"), a("barCodeDirection", "int64")],
        kind_links("CustomerBarCodeItem"))
    return {"name": "KTDEDesign", "version": v, "entities": E}

def plist(versions):
    commands = {4: 4, 9: 9, 12: 12, 13: 13, 14: 14, 15: 15, 16: 16, 17: 17}
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '\t<key>CurrentModel</key>', '\t<string>%d</string>' % CURRENT,
           '\t<key>ModelInfo</key>', '\t<dict>']
    for v in sorted(versions, key=str):
        out += ['\t\t<key>%d</key>' % v, '\t\t<dict>']
        if v in commands:
            out += ['\t\t\t<key>AfterMigrationCommandName</key>',
                    '\t\t\t<string>KTCoreDesign_AfterMigrationCommand_%d</string>' % commands[v]]
        out += ['\t\t\t<key>ModelName</key>', '\t\t\t<string>KTDEDesign/%d</string>' % v, '\t\t</dict>']
    out += ['\t</dict>', '</dict>', '</plist>', '']
    return "\n".join(out)

if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    versions = list(range(2, CURRENT + 1))
    for v in versions:
        with open(os.path.join(folder, "%d.json" % v), "w") as f:
            json.dump(model(v), f, indent=1)
            f.write("\n")
    with open(os.path.join(folder, "KTDEDesignMigration.plist"), "w") as f:
        f.write(plist(versions))
