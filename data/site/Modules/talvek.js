/*
 * The page script library of the study server's web forms.
 *
 * Call contract (what the written pages rely on; the behaviour behind it is
 * this file's own):
 *   The form is named "quorin"; a question's controls are named "v<N>" (N its
 *   place in the questionnaire from 1); rank boxes and the hidden values of
 *   pictograms are "v<N>_<k>" (k the category from 1); pictogram images have
 *   the id "v<N>-<k>"; a slider's picture is "image-v<N>" and its step
 *   captions "v<N>_g<k>".
 *   IsVisible(id)                 true when the element of that id and its
 *                                 ancestors are displayed (no element: true).
 *   Alert(id, message)            shows the message through TalvekShowMessage
 *                                 (a page may replace it) and puts the focus
 *                                 in the first field inside the element.
 *   OnChange()                    marks the form changed (TalvekFormChanged).
 *   OnClickF(name, g, count, max, exclusive, exclusiveList)
 *                                 after a click on box g of the check boxes
 *                                 or radio buttons "name": an exclusive box
 *                                 clears the others, another box clears the
 *                                 exclusive ones, at most max stay checked.
 *   OnClickFO(name, k, count, max, exclusive, exclusiveList)
 *   OnClickImageFO(name, k, count, max, exclusive, exclusiveList)
 *                                 rank boxes "name_k" numbered in click
 *                                 order, renumbered when one is removed;
 *                                 pictures "name-k" take the class "checked".
 *   OnClickRadio(element)         a second click on a checked radio clears it.
 *   OpenCalendar(field, css, closeText, height)
 *                                 a month calendar under the field; a click
 *                                 on a day writes dd/mm/yyyy into it.
 *   String2Date(text)             a Date for day/month/year with "/", "-" or
 *                                 "." and an optional hh:mm[:ss]; null for
 *                                 anything else or an impossible date.
 *   setDirtyFlag()                marks the form changed and its hidden
 *                                 field "dirty", which the next page keeps.
 *   setValidateFlag()             the form is being sent: leaving the page
 *                                 asks nothing.
 *   confirmExit()                 the page's onbeforeunload: the text of the
 *                                 hidden field "_onexit" while the form holds
 *                                 changes that were not sent, else nothing.
 *   new Slider(options), new SliderLite(options)
 *                                 move the hidden field options.name between
 *                                 options.min and options.max by steps,
 *                                 showing options.images[value - 1] in
 *                                 "image-<name>" when there are images.
 * Other parts of the program add their functions to this file.
 */

var TalvekFormChanged = false;

function TalvekShowMessage(message) {
	window.alert(message);
}

function TalvekForm() {
	return document.forms['quorin'] || document.quorin || null;
}

/* The fields of a name as an array (one element, a list, or none). */
function TalvekFields(name) {
	var form = TalvekForm();
	if (!form)
		return [];
	var found = form.elements[name];
	if (!found)
		return [];
	if (found.length !== undefined && found.tagName === undefined)
		return Array.prototype.slice.call(found);
	return [found];
}

function IsVisible(id) {
	var element = document.getElementById(id);
	if (!element)
		return true;
	for (; element && element.nodeType === 1; element = element.parentNode) {
		var style = window.getComputedStyle ? window.getComputedStyle(element) : element.style;
		if (style.display === 'none' || style.visibility === 'hidden')
			return false;
	}
	return true;
}

function Alert(id, message) {
	TalvekShowMessage(message);
	var element = document.getElementById(id);
	if (!element)
		return;
	var fields = element.querySelectorAll ? element.querySelectorAll('input, select, textarea') : [];
	for (var i = 0; i < fields.length; i++) {
		if (fields[i].type !== 'hidden' && !fields[i].disabled) {
			try { fields[i].focus(); } catch (e) { }
			return;
		}
	}
}

function OnChange() {
	TalvekFormChanged = true;
}

var TalvekValidating = false;

function setDirtyFlag() {
	TalvekFormChanged = true;
	var form = TalvekForm();
	if (form && form.elements['dirty'])
		form.elements['dirty'].value = '1';
}

function setValidateFlag() {
	TalvekValidating = true;
}

function confirmExit() {
	if (TalvekValidating)
		return undefined;
	var form = TalvekForm();
	var dirty = TalvekFormChanged || (form && form.elements['dirty'] && form.elements['dirty'].value !== '');
	if (!dirty)
		return undefined;
	var text = form && form.elements['_onexit'] ? form.elements['_onexit'].value : '';
	return text || undefined;
}

function TalvekIsExclusive(list, value) {
	if (!list)
		return false;
	for (var i = 0; i < list.length; i++)
		if (String(list[i]) === String(value))
			return true;
	return false;
}

function OnClickF(name, g, count, max, exclusive, exclusiveList, tooMany) {
	var boxes = TalvekFields(name);
	var box = boxes[g];
	if (!box || !box.checked)
		return;
	var checked = 0;
	for (var i = 0; i < boxes.length; i++) {
		if (i === g || !boxes[i].checked)
			continue;
		if (exclusive || TalvekIsExclusive(exclusiveList, boxes[i].value))
			boxes[i].checked = false;
		else
			checked++;
	}
	if (box.type === 'checkbox' && max > 0 && checked + 1 > max) {
		box.checked = false;
		if (tooMany)
			TalvekShowMessage(tooMany);
	}
}

function TalvekRankFields(name, count) {
	var fields = [];
	for (var k = 1; k <= count; k++)
		fields.push(TalvekFields(name + '_' + k)[0] || null);
	return fields;
}

function TalvekRank(field) {
	var rank = field ? parseInt(field.value, 10) : NaN;
	return isNaN(rank) ? 0 : rank;
}

function TalvekSetRank(name, k, field, rank) {
	field.value = rank > 0 ? String(rank) : '';
	var image = document.getElementById(name + '-' + k);
	if (image) {
		var classes = (image.className || '').replace(/(^|\s)checked(\s|$)/g, ' ').replace(/^\s+|\s+$/g, '');
		image.className = rank > 0 ? (classes ? classes + ' checked' : 'checked') : classes;
	}
}

function TalvekRemoveRank(name, fields, k) {
	var removed = TalvekRank(fields[k - 1]);
	if (removed <= 0)
		return;
	TalvekSetRank(name, k, fields[k - 1], 0);
	for (var i = 0; i < fields.length; i++) {
		var rank = TalvekRank(fields[i]);
		if (rank > removed)
			TalvekSetRank(name, i + 1, fields[i], rank - 1);
	}
}

function OnClickFO(name, k, count, max, exclusive, exclusiveList) {
	var fields = TalvekRankFields(name, count);
	var field = fields[k - 1];
	if (!field)
		return;
	if (TalvekRank(field) > 0) {
		TalvekRemoveRank(name, fields, k);
		return;
	}
	for (var i = 0; i < fields.length; i++) {
		if (i === k - 1 || TalvekRank(fields[i]) === 0)
			continue;
		if (exclusive || max === 1 || TalvekIsExclusive(exclusiveList, i + 1))
			TalvekRemoveRank(name, fields, i + 1);
	}
	var used = 0;
	for (var j = 0; j < fields.length; j++)
		if (TalvekRank(fields[j]) > 0)
			used++;
	if (max > 0 && used >= max)
		return;
	TalvekSetRank(name, k, field, used + 1);
}

function OnClickImageFO(name, k, count, max, exclusive, exclusiveList) {
	OnClickFO(name, k, count, max, exclusive, exclusiveList);
}

function OnClickRadio(element) {
	if (element.talvekWasChecked) {
		element.checked = false;
		element.talvekWasChecked = false;
		return;
	}
	var radios = TalvekFields(element.name);
	for (var i = 0; i < radios.length; i++)
		radios[i].talvekWasChecked = false;
	element.talvekWasChecked = element.checked;
}

function String2Date(text) {
	var match = /^\s*(\d{1,2})[\/.\-](\d{1,2})[\/.\-](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$/.exec(String(text));
	if (!match)
		return null;
	var day = parseInt(match[1], 10), month = parseInt(match[2], 10), year = parseInt(match[3], 10);
	if (match[3].length === 2)
		year += year < 50 ? 2000 : 1900;
	var hours = match[4] ? parseInt(match[4], 10) : 0;
	var minutes = match[5] ? parseInt(match[5], 10) : 0;
	var seconds = match[6] ? parseInt(match[6], 10) : 0;
	if (hours > 23 || minutes > 59 || seconds > 59)
		return null;
	var date = new Date(year, month - 1, day, hours, minutes, seconds);
	if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day)
		return null;
	return date;
}

/* Written with escapes: the file is read in the page's charset. */
var TalvekMonthNames = ['janvier', 'f\u00e9vrier', 'mars', 'avril', 'mai', 'juin', 'juillet', 'ao\u00fbt',
	'septembre', 'octobre', 'novembre', 'd\u00e9cembre'];

function TalvekTwoDigits(n) {
	return n < 10 ? '0' + n : String(n);
}

function TalvekShowCalendar(popup, field, css, closeText, height, year, month) {
	while (popup.firstChild)
		popup.removeChild(popup.firstChild);
	var table = document.createElement('table');
	table.setAttribute('style', css);
	var head = table.insertRow(-1);
	var previous = head.insertCell(-1);
	previous.appendChild(document.createTextNode('<'));
	previous.style.cursor = 'pointer';
	previous.onclick = function () {
		TalvekShowCalendar(popup, field, css, closeText, height, month === 0 ? year - 1 : year, (month + 11) % 12);
	};
	var title = head.insertCell(-1);
	title.colSpan = 5;
	title.align = 'center';
	title.appendChild(document.createTextNode(TalvekMonthNames[month] + ' ' + year));
	var next = head.insertCell(-1);
	next.appendChild(document.createTextNode('>'));
	next.style.cursor = 'pointer';
	next.onclick = function () {
		TalvekShowCalendar(popup, field, css, closeText, height, month === 11 ? year + 1 : year, (month + 1) % 12);
	};
	var first = new Date(year, month, 1);
	var offset = (first.getDay() + 6) % 7; /* weeks start on Monday */
	var days = new Date(year, month + 1, 0).getDate();
	var row = null;
	for (var cell = 0; cell < offset + days; cell++) {
		if (cell % 7 === 0)
			row = table.insertRow(-1);
		var td = row.insertCell(-1);
		td.style.height = height + 'px';
		if (cell < offset)
			continue;
		var day = cell - offset + 1;
		td.appendChild(document.createTextNode(String(day)));
		td.style.cursor = 'pointer';
		td.onclick = (function (d) {
			return function () {
				field.value = TalvekTwoDigits(d) + '/' + TalvekTwoDigits(month + 1) + '/' + year;
				popup.style.display = 'none';
				OnChange();
			};
		})(day);
	}
	var foot = table.insertRow(-1).insertCell(-1);
	foot.colSpan = 7;
	foot.align = 'center';
	foot.style.cursor = 'pointer';
	foot.appendChild(document.createTextNode(closeText));
	foot.onclick = function () { popup.style.display = 'none'; };
	popup.appendChild(table);
}

function OpenCalendar(field, css, closeText, height) {
	var popup = document.getElementById('CalendarPopupID');
	if (!popup) {
		popup = document.createElement('div');
		popup.id = 'CalendarPopupID';
		document.body.appendChild(popup);
	}
	var rect = field.getBoundingClientRect();
	popup.style.position = 'absolute';
	popup.style.left = (rect.left + window.pageXOffset) + 'px';
	popup.style.top = (rect.bottom + window.pageYOffset) + 'px';
	popup.style.background = '#FFFFFF';
	popup.style.border = '1px solid #000000';
	popup.style.display = 'block';
	var shown = String2Date(field.value) || new Date();
	TalvekShowCalendar(popup, field, css, closeText, Math.max(height || 0, 0), shown.getFullYear(), shown.getMonth());
}

/* One slider: steps from min to max laid out on a track of the given size. */
function TalvekSlider(options, lite) {
	this.name = options.name;
	this.min = options.min;
	this.max = options.max;
	this.images = options.images || [];
	this.vertical = !!options.vertical;
	var field = TalvekFields(this.name)[0] || null;
	this.field = field;
	var track = document.createElement('div');
	track.className = lite ? 'talvek-slider-lite' : 'talvek-slider';
	track.style.position = 'relative';
	track.style.width = (options.width || 100) + 'px';
	track.style.height = (options.height || 10) + 'px';
	track.style.background = '#E0E0E0';
	this.track = track;
	this.steps = [];
	var count = this.max - this.min + 1;
	for (var i = 0; i < count; i++) {
		var step = document.createElement('div');
		step.style.position = 'absolute';
		var size = (this.vertical ? options.height : options.width) / count;
		if (this.vertical) {
			step.style.left = '0px';
			step.style.width = '100%';
			step.style.top = Math.round(i * size) + 'px';
			step.style.height = Math.round(size) + 'px';
		} else {
			step.style.top = '0px';
			step.style.height = '100%';
			step.style.left = Math.round(i * size) + 'px';
			step.style.width = Math.round(size) + 'px';
		}
		if (options.grads)
			step.style.borderRight = '1px solid #808080';
		step.style.cursor = 'pointer';
		var self = this;
		step.onclick = (function (value) {
			return function () { self.SetValue(self.Value() === value ? 0 : value); OnChange(); };
		})(this.min + i);
		track.appendChild(step);
		this.steps.push(step);
	}
	var script = document.currentScript;
	if (script && script.parentNode)
		script.parentNode.insertBefore(track, script.nextSibling);
	this.SetValue(options.value || 0);
}

TalvekSlider.prototype.Value = function () {
	var value = this.field ? parseInt(this.field.value, 10) : 0;
	return isNaN(value) ? 0 : value;
};

TalvekSlider.prototype.SetValue = function (value) {
	if (value !== 0 && (value < this.min || value > this.max))
		return;
	if (this.field)
		this.field.value = String(value);
	for (var i = 0; i < this.steps.length; i++)
		this.steps[i].style.background = this.min + i === value ? '#0000FF' : 'transparent';
	var image = document.getElementById('image-' + this.name);
	if (image && value > 0 && this.images[value - 1])
		image.src = this.images[value - 1];
};

function Slider(options) {
	TalvekSlider.call(this, options, false);
}
Slider.prototype = Object.create(TalvekSlider.prototype);

function SliderLite(options) {
	TalvekSlider.call(this, options, true);
}
SliderLite.prototype = Object.create(TalvekSlider.prototype);
