// The page side of a live page's mirror. It runs in an isolated script world at the creation of every
// document of the page, frames included: the page's own scripts can neither see nor call it. The top
// document's copy does the work for the top page and every frame of the same origin; a frame's copy only
// announces a new document of its frame to the top. A frame of another origin cannot reach the top, so it
// is never watched.
//
// Messages to the host go over the web channel, in order, each with a sequence number; a submit, a drop and
// a right click go over a prompt guarded by a secret token instead, so that the host handles them before the
// browser acts on them (before a submit navigates, before the context menu shows), and the prompt's answer
// carries the changes to apply at once.
(function () {
    'use strict';
    var TOKEN = '__TOKEN__';

    if (window !== window.top) {
        try {
            window.top.__ovraMirror.adopt(window);
        } catch (e) {
            // a frame of another origin: the top is out of reach, and the frame stays out of the mirror
        }
        return;
    }

    var documentKey = Date.now().toString(36) + '-' + crypto.getRandomValues(new Uint32Array(2)).join('-');
    // A node's id is a property of this world's own wrapper of the node, which the page's scripts never see.
    var ID = Symbol('id');
    var nextId = 1;
    var frameKeys = new WeakMap(); // window -> frame key
    var frameWindows = [window];
    frameKeys.set(window, 0);
    var watched = new WeakMap();  // document -> its observer
    var watchedDocuments = [];     // { doc, key } of the documents watched
    var live = false;             // the host has taken the snapshot: changes and events are reported
    var bridge = null;
    var queue = [];
    var sequence = 0;

    function idOf(node) {
        return node[ID] || (node[ID] = nextId++);
    }

    function known(node) {
        return !!node[ID];
    }

    // The document's nodes by id, for one batch of changes.
    function nodesOf(doc) {
        var map = new Map();
        var walker = doc.createTreeWalker(doc, NodeFilter.SHOW_ELEMENT);
        for (var node = walker.nextNode(); node; node = walker.nextNode())
            if (node[ID]) map.set(node[ID], node);
        return map;
    }

    function keyOf(win) {
        var key = frameKeys.get(win);
        if (key === undefined) {
            key = frameWindows.length;
            frameWindows.push(win);
            frameKeys.set(win, key);
        }
        return key;
    }

    // Every message names the document it is about, so that nothing meant for one page reaches the next.
    function send(message) {
        message.d = documentKey;
        message.q = ++sequence;
        var text = JSON.stringify(message);
        if (bridge) bridge.post(text);
        else queue.push(text);
    }

    var FIELDS = { input: 1, select: 1, textarea: 1, button: 1 };

    // --- Whether the user can see a field, from the rendered page. Pages hide fields to collect values the
    // user never sees: a field counts as seen only with a box of some size, its visibility property visible,
    // no opacity 0 on it or around it, not cut away by a box around it that clips its content, and within
    // the page's scrollable area. Reported as a flag: 4 seen, 8 hidden.
    var SEEN = 4, HIDDEN = 8;
    var VALUED = { input: 1, select: 1, textarea: 1 };
    var reportedSeen = new WeakMap(); // field -> the flag the host holds

    // clip: rect(top, right, bottom, left) of an absolutely positioned box, or clip-path: inset() that
    // leaves nothing.
    function clippedAway(style) {
        var rect = /^rect\(([^)]*)\)$/.exec(style.clip);
        if (rect) {
            var v = rect[1].split(/[\s,]+/).map(parseFloat);
            if (v.length === 4 && (v[2] - v[0] <= 0 || v[1] - v[3] <= 0)) return true;
        }
        var inset = /^inset\(\s*([\d.]+)%/.exec(style.clipPath);
        return !!inset && parseFloat(inset[1]) >= 50;
    }

    // What one run of this script has learnt about the boxes around fields, kept while it looks at many fields
    // (the page cannot change meanwhile, and nothing here writes to it) and dropped after it: the style facts
    // of each element, whether opacity or a clip takes it away, the clip its ancestors put around a box of each
    // kind of positioning, and each document's scrollable area. Fields share their ancestors, so each ancestor's
    // style and layout are read once a run, not once a field.
    var run = null;

    function theRun() {
        if (!run) {
            run = { flags: new Map(), facts: new Map(), faded: new Map(), clips: new Map(), pages: new Map() };
            Promise.resolve().then(function () { run = null; });
        }
        return run;
    }

    // A fact of an element's computed style, worked out at its first ask: the style is fetched once a run
    // and each property read only where it is asked for (reading a computed property costs more than
    // anything else here).
    function fact(element, name, read) {
        var facts = theRun().facts;
        var known = facts.get(element);
        if (!known) {
            known = { style: element.ownerDocument.defaultView.getComputedStyle(element) };
            facts.set(element, known);
        }
        if (!(name in known)) known[name] = read(known.style);
        return known[name];
    }

    function positionOf(element) {
        return fact(element, 'position', function (style) { return style.position; });
    }

    // Whether the element's box clips what it holds.
    function clipsContent(element) {
        return fact(element, 'clips', function (style) {
            return style.overflowX !== 'visible' || style.overflowY !== 'visible';
        });
    }

    // Opacity 0 or a clip that leaves nothing on the element itself.
    function goneItself(element) {
        return fact(element, 'gone', function (style) { return Number(style.opacity) === 0 || clippedAway(style); });
    }

    // Opacity 0 or a clip that leaves nothing, on the element or around it.
    function fadedOut(element) {
        var faded = theRun().faded;
        var chain = [];
        var known = false;
        for (var node = element; node; node = node.parentElement) {
            var answer = faded.get(node);
            if (answer !== undefined) {
                known = answer;
                break;
            }
            chain.push(node);
        }
        for (var i = chain.length - 1; i >= 0; i--) {
            known = known || goneItself(chain[i]);
            faded.set(chain[i], known);
        }
        return known;
    }

    var EVERYWHERE = { left: -Infinity, top: -Infinity, right: Infinity, bottom: Infinity, fixed: false };
    var AGAINST_WINDOW = { left: -Infinity, top: -Infinity, right: Infinity, bottom: Infinity, fixed: true };

    // The area the ancestors from `up` on leave to a box positioned as `mode`, and whether the box ends up
    // placed against the window (a fixed box, or one inside it). A box clips a box inside it unless that one is
    // positioned against a box further out; the root and the body hand their overflow to the window, which the
    // scrollable area stands for. Only absolute positioning skips boxes, so the other modes share one answer.
    function clipAround(up, mode) {
        var clips = theRun().clips;
        var steps = [];
        var area = null;
        for (; ; up = up.parentElement) {
            if (mode === 'fixed') {
                area = AGAINST_WINDOW;
                break;
            }
            if (!up) {
                area = EVERYWHERE;
                break;
            }
            var kind = mode === 'absolute' ? 1 : 0;
            var known = clips.get(up);
            if (known && known[kind]) {
                area = known[kind];
                break;
            }
            var doc = up.ownerDocument;
            if (up === doc.body || up === doc.documentElement) {
                steps.push({ element: up, kind: kind, box: null });
                continue;
            }
            var position = positionOf(up);
            if (mode === 'absolute' && position === 'static') {
                steps.push({ element: up, kind: kind, box: null });
                continue;
            }
            steps.push({ element: up, kind: kind, box: clipsContent(up) ? up.getBoundingClientRect() : null });
            mode = position;
        }
        for (var i = steps.length - 1; i >= 0; i--) {
            var step = steps[i], box = step.box;
            if (box) {
                area = {
                    left: Math.max(area.left, box.left), top: Math.max(area.top, box.top),
                    right: Math.min(area.right, box.right), bottom: Math.min(area.bottom, box.bottom),
                    fixed: area.fixed
                };
            }
            var answers = clips.get(step.element);
            if (!answers) clips.set(step.element, answers = [null, null]);
            answers[step.kind] = area;
        }
        return area;
    }

    // The window's size, its scroll position and the size of its page's scrollable area.
    function pageOf(doc) {
        var pages = theRun().pages;
        var page = pages.get(doc);
        if (!page) {
            var win = doc.defaultView;
            page = {
                width: win.innerWidth, height: win.innerHeight, x: win.scrollX, y: win.scrollY,
                scrollWidth: doc.documentElement.scrollWidth, scrollHeight: doc.documentElement.scrollHeight
            };
            pages.set(doc, page);
        }
        return page;
    }

    function seen(element) {
        var doc = element.ownerDocument;
        if (!doc.defaultView) return false;
        // An element without a box (display none, or inside such an element) has an empty bounding box.
        var box = element.getBoundingClientRect();
        if (box.width <= 0 || box.height <= 0) return false;
        if (fact(element, 'visibility', function (style) { return style.visibility; }) !== 'visible' || fadedOut(element))
            return false;
        var area = clipAround(element.parentElement, positionOf(element));
        var left = Math.max(box.left, area.left), top = Math.max(box.top, area.top);
        var right = Math.min(box.right, area.right), bottom = Math.min(box.bottom, area.bottom);
        if (right <= left || bottom <= top) return false;
        var page = pageOf(doc);
        if (area.fixed) return right > 0 && bottom > 0 && left < page.width && top < page.height;
        return right + page.x > 0 && bottom + page.y > 0 && left + page.x < page.scrollWidth &&
               top + page.y < page.scrollHeight;
    }

    function seenFlag(element) {
        var flags = theRun().flags;
        var flag = flags.get(element);
        if (flag === undefined) flags.set(element, flag = seen(element) ? SEEN : HIDDEN);
        reportedSeen.set(element, flag);
        return flag;
    }

    function stateOf(element) {
        var tag = element.localName;
        if (tag === 'select') return ['', false, element.selectedIndex];
        if (tag === 'input' || tag === 'textarea') return [element.value, !!element.checked, -1];
        return null;
    }

    // The node list of a subtree, in document order, as one flat list (a page has tens of thousands of
    // nodes): 0, id, parent, tag, n, n attribute names and values, value, flags, form for an element (flags:
    // 1 checked, 2 selected, 4 or 8 a field seen or hidden); 1 or 2, id, parent, text for text and comments.
    var NO_NAMES = [];

    function describeOne(node, parent, out) {
        var type = node.nodeType;
        if (type === 1) {
            var id = idOf(node);
            var tag = node.localName;
            var names = node.hasAttributes() ? node.getAttributeNames() : NO_NAMES;
            out.push(0, id, parent, tag, names.length);
            for (var i = 0; i < names.length; i++) out.push(names[i], node.getAttribute(names[i]));
            var value = '', flags = 0, form = 0;
            if (tag === 'input' || tag === 'textarea') value = node.value;
            if (tag === 'input' && node.checked) flags |= 1;
            if (tag === 'option' && node.selected) flags |= 2;
            if (VALUED[tag]) flags |= seenFlag(node);
            if (FIELDS[tag] && node.form) form = idOf(node.form);
            out.push(value, flags, form);
            return id;
        }
        if (type === 3 || type === 8) out.push(type === 3 ? 1 : 2, idOf(node), parent, node.data);
        return 0;
    }

    // In document order, as a tree walker sees the subtree: the engine finds each next node itself.
    var DESCRIBED = NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT | NodeFilter.SHOW_COMMENT;

    function describe(root, parentId, out) {
        if (!describeOne(root, parentId, out)) return out;
        var walker = root.ownerDocument.createTreeWalker(root, DESCRIBED);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) describeOne(node, node.parentNode[ID], out);
        return out;
    }

    function frameOf(win, key, parentKey, element, out) {
        var doc = null;
        try {
            doc = win.document;
            doc.documentElement; // throws for another origin
        } catch (e) {
            doc = null;
        }
        var entry = { key: key, parent: parentKey, element: element, readable: !!doc, url: '', nodes: [] };
        out.push(entry);
        if (!doc) {
            try { entry.url = win.frameElement ? win.frameElement.src : ''; } catch (e) {}
            return;
        }
        entry.url = doc.URL;
        watch(doc, key);
        // The fields' layout is read in one go, before the walk.
        doc.querySelectorAll('input, select, textarea').forEach(seenFlag);
        if (doc.documentElement) describe(doc.documentElement, 0, entry.nodes);
        var frames = doc.querySelectorAll('iframe, frame');
        for (var i = 0; i < frames.length; i++) {
            var inner = frames[i].contentWindow;
            if (!inner) continue;
            var innerEntry = out.length;
            frameOf(inner, keyOf(inner), key, idOf(frames[i]), out);
            if (!out[innerEntry].readable) out[innerEntry].url = frames[i].src;
        }
    }

    // --- Changes of the page after its snapshot.

    function nextKnownSibling(node) {
        for (var next = node.nextSibling; next; next = next.nextSibling)
            if ((next.nodeType === 1 || next.nodeType === 3 || next.nodeType === 8) && known(next)) return idOf(next);
        return 0;
    }

    function changesOf(records) {
        var updates = [];
        var added = new Set();
        var removed = new Map(); // known node -> its removal among the updates
        var attributes = new Map();
        for (var r = 0; r < records.length; r++) {
            var record = records[r];
            if (record.type === 'childList') {
                record.removedNodes.forEach(function (node) {
                    if (!known(node)) return;
                    removed.set(node, updates.length);
                    updates.push(['r', node[ID]]);
                });
                record.addedNodes.forEach(function (node) { added.add(node); });
            } else if (record.type === 'attributes') {
                if (known(record.target)) attributes.set(record.target[ID] + ' ' + record.attributeName, record);
            } else if (record.type === 'characterData') {
                if (known(record.target)) updates.push(['t', record.target[ID], record.target.data]);
            }
        }
        // Nodes added under nodes added in the same round come with their ancestor; the last ones go in first,
        // so that each finds the sibling it goes before.
        var tops = [];
        added.forEach(function (node) {
            if (!node.isConnected || !(node.nodeType === 1 || node.nodeType === 3 || node.nodeType === 8)) return;
            for (var up = node.parentNode; up; up = up.parentNode) if (added.has(up)) return;
            if (known(node.parentNode)) tops.push(node);
        });
        tops.sort(function (a, b) { return a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? 1 : -1; });
        // A known node taken out and put in again in this round was moved: it is not removed, but goes to its
        // new place with the insert that holds it, and stays the same node to the host.
        var topSet = new Set(tops);
        removed.forEach(function (at, node) {
            if (!node.isConnected) return;
            for (var up = node; up; up = up.parentNode) {
                if (topSet.has(up)) {
                    updates[at] = null;
                    return;
                }
            }
        });
        updates = updates.filter(function (update) { return update !== null; });
        tops.forEach(function (node) {
            var parent = idOf(node.parentNode);
            updates.push(['i', parent, nextKnownSibling(node), describe(node, parent, [])]);
        });
        attributes.forEach(function (record) {
            var element = record.target;
            if (!element.isConnected) return;
            var id = idOf(element);
            var name = record.attributeName;
            var value = element.getAttribute(name);
            updates.push(value === null ? ['d', id, name] : ['a', id, name, value]);
            var state = stateOf(element);
            if (state) updates.push(['s', id, state[0], state[1], false]);
            else if (element.localName === 'option') updates.push(['s', id, '', false, element.selected]);
        });
        return updates;
    }

    function report(doc, key, records) {
        if (!live || !records.length) return;
        var updates = changesOf(records);
        if (updates.length) send({ k: 'u', f: key, u: updates });
        checkVisibilityLater();
    }

    // What the user sees can change with any change of the page, its style sheets' animations and the window's
    // size; the fields of every watched document are looked at again once such changes have come to rest.
    var visibilityTimer = 0;

    function checkVisibilityLater() {
        if (!live || visibilityTimer) return;
        visibilityTimer = setTimeout(function () {
            visibilityTimer = 0;
            checkVisibility();
        }, 100);
    }

    function checkVisibility() {
        watchedDocuments = watchedDocuments.filter(function (entry) {
            var win = frameWindows[entry.key];
            return win && win.document === entry.doc;
        });
        watchedDocuments.forEach(function (entry) {
            flushChanges(entry.doc, entry.key); // the host first learns of fields added meanwhile
            var updates = [];
            var fields = entry.doc.querySelectorAll('input, select, textarea');
            for (var i = 0; i < fields.length; i++) {
                var field = fields[i];
                if (!known(field)) continue;
                var before = reportedSeen.get(field);
                var flag = seenFlag(field);
                if (flag !== before) updates.push(['v', field[ID], flag]);
            }
            if (updates.length) send({ k: 'u', f: entry.key, u: updates });
        });
    }

    // --- Events.

    var EVENTS = ['focus', 'blur', 'keyup', 'cut', 'paste', 'input', 'change', 'drop', 'submit', 'contextmenu'];

    // --- What the user did. The engine marks the events that a page's script causes with focus(), blur(),
    // requestSubmit() or an editing command as trusted too, so a trusted event alone does not say that the
    // user caused it. Key and mouse presses, pastes and drops come from the user alone: one of them arms its
    // field, and an input or change event of the armed field marks it changed by the user until it next
    // takes the focus. Only then do the field's events carry its value. A submit is the user's only with the
    // user's activation of the page (a key or mouse press a moment ago).
    var USER_INPUT = ['keydown', 'mousedown', 'paste', 'drop', 'cut'];
    var armed = null;
    var changedByUser = new WeakSet();
    // The user's key releases, mouse releases and drops on the top page (a drop once it is over, afterDrop),
    // and apart from them the mouse moves: the scripted user waits for the page to have taken its input.
    var inputsTaken = 0;
    var movesTaken = 0;

    function noteUserInput(event) {
        if (!event.isTrusted) return;
        var target = event.target, type = event.type;
        if (USER_INPUT.indexOf(type) >= 0) armed = target;
        else if ((type === 'input' || type === 'change') && target === armed) changedByUser.add(target);
        else if (type === 'focus') {
            changedByUser.delete(target);
            if (armed !== target) armed = null;
        } else if (type === 'blur' && armed === target) armed = null;
    }

    function noteInputTaken(event) {
        if (!event.isTrusted || event.target.ownerDocument !== document) return;
        if (event.type === 'mousemove') movesTaken++;
        else inputsTaken++;
    }

    function onEvent(event, key) {
        // Only what the user did: an event a script made up reports nothing.
        if (!live || !event.isTrusted) return;
        var target = event.target;
        if (!target || target.nodeType !== 1) return;
        var type = event.type;
        if (type !== 'contextmenu' && type !== 'submit' && !FIELDS[target.localName]) return;
        if (type === 'submit' && !navigator.userActivation.isActive) return;
        var byUser = changedByUser.has(target);
        if ((type === 'input' || type === 'change') && !byUser) return;
        flushChanges(target.ownerDocument, key);
        var message = { k: 'e', f: key, t: type, n: idOf(target) };
        // The value the field had as it took the focus, or what the user made of it since.
        if (type === 'focus' || byUser) message.s = stateOf(target);
        if (type === 'drop') message.x = event.dataTransfer ? event.dataTransfer.getData('text') : '';
        if (type === 'submit') {
            message.fl = [];
            var fields = target.elements || [];
            for (var i = 0; i < fields.length; i++) {
                var state = stateOf(fields[i]);
                if (state) message.fl.push([idOf(fields[i]), state]);
            }
        }
        // A right click too, so that the element is known before the browser asks for its context menu.
        if (type !== 'submit' && type !== 'drop' && type !== 'contextmenu') {
            send(message);
            return;
        }
        message.d = documentKey;
        message.a = sequence; // the host first takes every message sent before this one
        var before = target.value;
        var answer = window.prompt(TOKEN + '\n' + JSON.stringify(message));
        if (answer) {
            var skipped = apply(documentKey, key, JSON.parse(answer));
            if (skipped) send({ k: 'k', n: skipped });
        }
        if (type === 'drop' && target.value !== before)
            changedDrops.set(event, { field: target, key: key, text: message.x, left: target.value });
    }

    // --- A drop onto a field whose value the add-on changed while it handled the drop (it empties a field it
    // records a drop on). The engine puts the dropped text where the drag pointed into the old text, which is
    // gone with it, and so inserts nothing: once the drop is over, the text goes at the end of what the add-on
    // left, as the user's change that the page's own scripts hear of, unless the page took the drop itself or
    // the engine did insert. The field keeps or lacks the focus as before, as with the page model's drop.
    var changedDrops = new WeakMap(); // drop event -> { field, key, text, left }

    function finishDrop(event) {
        var drop = changedDrops.get(event);
        if (!drop || event.defaultPrevented || drop.field.value !== drop.left) return;
        var field = drop.field;
        field.value = drop.left + drop.text;
        var win = field.ownerDocument.defaultView;
        field.dispatchEvent(new win.InputEvent('input', { bubbles: true, inputType: 'insertFromDrop', data: drop.text }));
        if (live && field.isConnected) send({ k: 'e', f: drop.key, t: 'input', n: idOf(field), s: stateOf(field) });
    }

    // After the drop's events and the engine's own handling of it; only then is the top page's drop taken.
    function afterDrop(event) {
        if (!event.isTrusted) return;
        var onTop = event.target && event.target.ownerDocument === document;
        setTimeout(function () {
            finishDrop(event);
            if (onTop) inputsTaken++;
        }, 0);
    }

    var listening = new WeakSet();

    function listen(doc, key) {
        if (listening.has(doc)) return;
        listening.add(doc);
        USER_INPUT.concat(['input', 'change', 'focus', 'blur']).forEach(function (type) {
            doc.addEventListener(type, noteUserInput, true);
        });
        ['keyup', 'mouseup', 'mousemove'].forEach(function (type) {
            doc.addEventListener(type, noteInputTaken, true);
        });
        EVENTS.forEach(function (type) {
            doc.addEventListener(type, function (event) { onEvent(event, key); }, true);
        });
        doc.addEventListener('drop', afterDrop, true);
        ['transitionend', 'animationend'].forEach(function (type) {
            doc.addEventListener(type, checkVisibilityLater, true);
        });
        if (doc.defaultView) doc.defaultView.addEventListener('resize', checkVisibilityLater);
    }

    // Changes are observed from the snapshot on: the parser's own insertions while the page loads would
    // cost the page's load dearly, and the snapshot holds them anyway.
    function watch(doc, key) {
        listen(doc, key);
        if (watched.has(doc)) return;
        var observer = new MutationObserver(function (records) { report(doc, key, records); });
        observer.observe(doc, { childList: true, subtree: true, attributes: true, characterData: true });
        watched.set(doc, observer);
        watchedDocuments.push({ doc: doc, key: key });
    }

    function flushChanges(doc, key) {
        var observer = watched.get(doc);
        if (observer) report(doc, key, observer.takeRecords());
    }

    // --- The add-on's changes: [[id, property, value], ...]; id 0 is the document itself. Answers how many
    // named a node the page no longer has (all of them when they were meant for an earlier document).
    function apply(forDocument, key, changes) {
        if (forDocument !== documentKey) return changes.length;
        var win = frameWindows[key];
        var doc = win && win.document;
        if (!doc) return changes.length;
        flushChanges(doc, key);
        var skipped = 0;
        var nodes = nodesOf(doc);
        changes.forEach(function (change) {
            var id = change[0], property = change[1], value = change[2];
            if (id === 0) {
                if (property === 'title') doc.title = value;
                return;
            }
            var node = nodes.get(id);
            if (!node) {
                skipped++;
                return;
            }
            if (property === 'value') node.value = value;
            else if (property === 'checked') node.checked = value === 'True';
            else if (property === 'selectedIndex') node.selectedIndex = Number(value);
            else if (property === 'style.backgroundColor') node.style.backgroundColor = value;
            else if (property === 'style.color') node.style.color = value;
            else if (property.indexOf('attribute.') === 0) node.setAttribute(property.slice(10), value);
        });
        // The page's mirror already holds what was just applied; what the run learnt of it may no longer hold.
        run = null;
        var observer = watched.get(doc);
        if (observer) observer.takeRecords();
        return skipped;
    }

    // The field that has the page's focus, in the top page or a frame of its origin; null for none.
    function focusedField() {
        var active = document.activeElement;
        while (active && (active.localName === 'iframe' || active.localName === 'frame')) {
            var inner = null;
            try { inner = active.contentDocument; } catch (e) {}
            active = inner && inner.activeElement;
        }
        return active && VALUED[active.localName] && known(active) ? active : null;
    }

    window.__ovraMirror = {
        // The page as it has loaded: its frames, and in the frame that holds it the field that took the focus
        // meanwhile (autofocus), which the host gives the focus once it has announced the page.
        snapshot: function () {
            live = true;
            var frames = [];
            frameOf(window, 0, -1, 0, frames);
            var field = focusedField();
            var key = field && frameKeys.get(field.ownerDocument.defaultView);
            frames.forEach(function (frame) {
                if (frame.key === key) frame.focus = field[ID];
            });
            return JSON.stringify({ doc: documentKey, frames: frames });
        },
        apply: apply,
        // How many messages were sent so far.
        sent: function () { return sequence; },
        // --- For the scripted user, on the top page: the element with that node id brought into view and its
        // box in the view ([left, top, width, height]), or null when the page has no such element.
        locate: function (id) {
            var node = nodesOf(document).get(id);
            if (!node) return null;
            node.scrollIntoView({ block: 'nearest', inline: 'nearest' });
            var box = node.getBoundingClientRect();
            return [box.left, box.top, box.width, box.height];
        },
        // The user moves the focus to the field (as with the Tab key), the caret at the end of its text.
        focus: function (id) {
            var node = nodesOf(document).get(id);
            if (!node) return false;
            node.focus();
            if (typeof node.setSelectionRange === 'function' && typeof node.value === 'string') {
                try { node.setSelectionRange(node.value.length, node.value.length); } catch (e) {}
            }
            return true; // the page's own handlers may have moved the focus on meanwhile
        },
        // The node id of the element that has the focus; 0 for none.
        focused: function () {
            var active = document.activeElement;
            return active && active !== document.body && known(active) ? active[ID] : 0;
        },
        blur: function () {
            if (document.activeElement) document.activeElement.blur();
        },
        // The document, how many of the user's inputs its top page has taken, and how many mouse moves.
        inputsTaken: function () { return documentKey + ' ' + inputsTaken + ' ' + movesTaken; },
        adopt: function (win) {
            if (!live) return;
            var key = keyOf(win);
            var doc = win.document;
            var announce = function () {
                var frames = [];
                var element = 0, parentKey = 0;
                try {
                    element = win.frameElement ? idOf(win.frameElement) : 0;
                    parentKey = keyOf(win.parent);
                } catch (e) {}
                frameOf(win, key, parentKey, element, frames);
                send({ k: 'f', frames: frames });
            };
            if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', announce, { once: true });
            else announce();
        }
    };

    listen(document, 0);
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.mirror;
        queue.forEach(function (text) { bridge.post(text); });
        queue = [];
    });
})();
